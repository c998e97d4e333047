#pragma once
// A UI text: UTF-8 with <color=#rrggbb>, <color=#rrggbbaa> and <color=name>
// rich text, alignment, wrapping, font size and line spacing. Its layout is an
// ordered list of glyph quads, one per visible character (none for spaces,
// line breaks or markup); the mesh holds four vertices per quad in the same
// order, so mesh modifiers can move characters and hit tests can read them.
// The layout measures with the real font in every mode.

#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct GlyphQuad {
    char32_t codepoint = 0;
    int index = 0;      // position among the visible characters
    int sourceByte = 0; // byte offset of the character in the text
    int line = 0;
    Vec2 min;           // local space, y up
    Vec2 max;
    Color color;        // markup colour, when `colored`
    bool colored = false;
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;
    int lineCount = 0;
    Vec2 size;  // extent of the laid-out lines (width of the longest, total height)
};

class Text : public Graphic {
public:
    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool RichText() const { return richText_; }
    void SetRichText(bool v);
    // Wrap at the rect's width (otherwise lines overflow it).
    bool Wrap() const { return wrap_; }
    void SetWrap(bool v);
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float v);

    // The glyph quads before mesh modifiers run.
    const TextLayout& Layout();
    // Size of the text laid out without wrapping (width) and with it (height).
    Vec2 PreferredSize();

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

protected:
    void BuildMesh(Mesh& mesh) override;
    void MarkLayoutDirty();

private:
    std::string text_;
    int fontSize_ = 28;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;

    TextLayout layout_;
    bool layoutDirty_ = true;
    ui::Rect layoutRect_;  // the rect the layout was made for
    Vec2 preferred_;
    float preferredWidth_ = -1.0f;  // rect width the preferred size was made for; < 0 = stale
};

}  // namespace engine::ui
