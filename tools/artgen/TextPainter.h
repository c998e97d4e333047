#pragma once
// Outlined text for art (numbers on icons, word art). Uses the system fonts
// that setup installs: DejaVu Sans for Latin, WenQuanYi Micro Hei for Chinese.

#include "tools/artgen/Colour.h"

#include <cairo.h>

#include <optional>
#include <string_view>

namespace artgen {

struct TextStyle {
    const char* family = "DejaVu Sans";
    bool bold = true;
    double size = 32.0;  // pixels
    Colour fill = palette::White;
    Colour outline = palette::Ink;
    double outlineWidth = 6.0;
    std::optional<Colour> fillBottom;  // set: the fill is a top-to-bottom gradient
};

// Draws text centred on (cx, cy); shrinks it to fit maxWidth when given.
void DrawText(cairo_t* cr, std::string_view utf8, double cx, double cy, const TextStyle& style,
              double maxWidth = 0.0);

}  // namespace artgen
