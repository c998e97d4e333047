#pragma once
// The pure part of text layout: UTF-8 decoding, rich-text colour markup and
// line breaking into glyph quads, measured with a Font.

#include "platform/core/Math.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct StyledChar {
    char32_t codepoint = 0;
    int sourceByte = 0;
    Color color;
    bool colored = false;  // inside colour markup
};

// Decodes UTF-8 (invalid bytes become U+FFFD) and, when `rich`, strips
// <color=...> ... </color> markup, colouring the characters inside, and link
// tags <a href=TARGET> ... </a> (tappable links show only their text). Markup
// that is not a known tag stays as text. Characters outside markup get `base`.
std::vector<StyledChar> ParseRichText(std::string_view text, bool rich, Color base);

// The visible text without markup (as ParseRichText reads it).
std::u32string StripMarkup(std::string_view text);

// A named colour as rich text knows it ("red", "white", ...).
bool NamedColor(std::string_view name, Color& out);

struct LayoutSettings {
    ui::Rect rect;  // the text's rect in local space
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

TextLayout LayOutText(const std::vector<StyledChar>& chars, const LayoutSettings& settings, Font& font);

}  // namespace engine::ui
