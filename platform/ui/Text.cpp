/*
 * Holds a text and its style and turns them into coloured quads, caching both the layout and the
 * preferred size. The setters call MarkLayoutDirty, which makes both caches stale and the vertices
 * dirty; the work itself waits until Layout or PreferredSize is called. BuildMesh takes its quads
 * from Layout and adds the graphic's colour last.
 */
#include "platform/ui/Text.h"

#include "platform/ui/Font.h"
#include "platform/ui/TextLayouter.h"
#include "platform/ui/UiJson.h"

#include <string>

namespace engine::ui {

namespace {

// Indexed by TextAnchor. The row-by-row order also matters to LayOutText, which derives column and
// row from the number.
const char* const kAnchorNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

}  // namespace

void Text::SetText(std::string text) {
    // Setting the same string every frame costs no new layout.
    if (text == text_) return;
    text_ = std::move(text);
    MarkLayoutDirty();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    MarkLayoutDirty();
}

void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    MarkLayoutDirty();
}

void Text::SetRichText(bool v) {
    richText_ = v;
    MarkLayoutDirty();
}

void Text::SetWrap(bool v) {
    wrap_ = v;
    MarkLayoutDirty();
}

void Text::SetLineSpacing(float v) {
    lineSpacing_ = v;
    MarkLayoutDirty();
}

void Text::MarkLayoutDirty() {
    layoutDirty_ = true;
    // PreferredSize accepts only a cached width of zero or more, so a negative one forces a fresh
    // measurement.
    preferredWidth_ = -1.0f;
    SetVerticesDirty();
}

const TextLayout& Text::Layout() {
    const ui::Rect r = GetRectTransform().GetRect();
    // Comparing the rect on each call catches a resize without the setters being involved.
    if (layoutDirty_ || !(r == layoutRect_)) {
        layoutDirty_ = false;
        layoutRect_ = r;
        // Colour comes in at mesh time, so fades do not redo the layout.
        const auto chars = ParseRichText(text_, richText_, Color{1, 1, 1, 1});
        LayoutSettings settings{r, fontSize_, alignment_, wrap_, lineSpacing_};
        layout_ = LayOutText(chars, settings, FontCache::Get().At(fontSize_));
    }
    return layout_;
}

Vec2 Text::PreferredSize() {
    const ui::Rect r = GetRectTransform().GetRect();
    // Fitters ask every frame; the answer only changes with the text or width.
    if (preferredWidth_ >= 0.0f && preferredWidth_ == r.width) return preferred_;
    const auto chars = ParseRichText(text_, richText_, Color{});
    Font& font = FontCache::Get().At(fontSize_);
    // The width is measured without wrapping, so it does not depend on the rect's current width;
    // the height below uses the wrap setting at that width. Hence two layouts.
    LayoutSettings unwrapped{r, fontSize_, alignment_, false, lineSpacing_};
    const float width = LayOutText(chars, unwrapped, font).size.x;
    LayoutSettings wrapped{r, fontSize_, alignment_, wrap_, lineSpacing_};
    const float height = LayOutText(chars, wrapped, font).size.y;
    preferred_ = {width, height};
    preferredWidth_ = r.width;
    return preferred_;
}

void Text::BuildMesh(Mesh& mesh) {
    const TextLayout& layout = Layout();
    const Color base = GetColor();
    mesh.vertices.reserve(layout.glyphs.size() * 4);
    mesh.indices.reserve(layout.glyphs.size() * 6);
    // A markup alpha of 0.5 under a text alpha of 0.5 draws at 0.25.
    for (const GlyphQuad& g : layout.glyphs) {
        // Markup colours replace the text's colour; its alpha still fades them.
        const Color c = g.colored ? Color{g.color.r, g.color.g, g.color.b, g.color.a * base.a} : base;
        mesh.AddQuad(g.min, g.max, c);
    }
}

void Text::Load(const nlohmann::json& fields) {
    Graphic::Load(fields);
    text_ = json::ReadString(fields, "text", text_);
    fontSize_ = json::ReadInt(fields, "fontSize", fontSize_);
    const std::string alignment = json::ReadString(fields, "alignment");
    // A name that matches no entry leaves the alignment unchanged.
    for (int i = 0; i < 9; ++i) {
        if (alignment == kAnchorNames[i]) alignment_ = static_cast<TextAnchor>(i);
    }
    richText_ = json::ReadBool(fields, "richText", richText_);
    wrap_ = json::ReadBool(fields, "wrap", wrap_);
    lineSpacing_ = json::ReadFloat(fields, "lineSpacing", lineSpacing_);
    // The fields above were written past the setters, so the caches are invalidated once here.
    MarkLayoutDirty();
}

void Text::Save(nlohmann::json& fields) const {
    Graphic::Save(fields);
    fields["text"] = text_;
    fields["fontSize"] = fontSize_;
    fields["alignment"] = kAnchorNames[static_cast<int>(alignment_)];
    fields["richText"] = richText_;
    fields["wrap"] = wrap_;
    fields["lineSpacing"] = lineSpacing_;
}

}  // namespace engine::ui
