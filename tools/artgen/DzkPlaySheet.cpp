// The brick-breaker's play field and loader: the walls around the field, the
// shield that closes the bottom while a no-die effect lasts, the top bar
// strip and the title picture of the loading screen.

#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"
#include "tools/artgen/TextPainter.h"

#include <array>

namespace artgen {
namespace {

using namespace palette;

constexpr Colour kSteel = Hex(0x6d7fa8);
constexpr Colour kSteelDark = Hex(0x39456a);

// A rivetted steel strip; `vertical` runs along y. 9-slice: ends fixed.
ArtCanvas SteelStrip(bool vertical) {
    const int w = vertical ? 30 : 120;
    const int h = vertical ? 120 : 30;
    ArtCanvas canvas(w, h);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    RoundedRectPath(cr, 1, 1, w - 2, h - 2, 6);
    if (vertical) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgb(g, 0.0, kSteelDark.r, kSteelDark.g, kSteelDark.b);
        cairo_pattern_add_color_stop_rgb(g, 0.45, kSteel.r + 0.15, kSteel.g + 0.15, kSteel.b + 0.15);
        cairo_pattern_add_color_stop_rgb(g, 1.0, kSteelDark.r, kSteelDark.g, kSteelDark.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
    } else {
        FillVertical(cr, Lighter(kSteel, 0.25), kSteelDark);
    }
    StrokeKeep(cr, Hex(0x222a44), 2);
    SetColour(cr, WithAlpha(White, 0.55));
    for (int i = 0; i < 4; ++i) {
        const double along = (i + 0.5) * (vertical ? h : w) / 4.0;
        CirclePath(cr, vertical ? w / 2.0 : along, vertical ? along : h / 2.0, 2.5);
        cairo_fill(cr);
    }
    return canvas;
}

// The bottom shield: a glowing energy bar.
ArtCanvas Shield() {
    ArtCanvas canvas(120, 30);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    RoundedRectPath(cr, 2, 4, 116, 22, 11);
    FillVertical(cr, Hex(0xa8f0ff), Hex(0x2e9bff));
    StrokeKeep(cr, Hex(0x1c5fb8), 2);
    cairo_new_path(cr);
    RoundedRectPath(cr, 10, 8, 100, 6, 3);
    SetColour(cr, WithAlpha(White, 0.7));
    cairo_fill(cr);
    return canvas;
}

// The top bar behind the level label and pause button.
ArtCanvas TopBar() {
    ArtCanvas canvas(120, 112);
    cairo_t* cr = canvas.Context();
    cairo_rectangle(cr, 0, 0, 120, 112);
    FillVertical(cr, Hex(0x2b2d6e), Hex(0x1b1c4a));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 104, 120, 8);
    SetColour(cr, Hex(0x5a4fd0));
    cairo_fill(cr);
    return canvas;
}

// The loader's title: a ball flying at a small wall of bricks over the name.
ArtCanvas Logo() {
    ArtCanvas canvas(560, 360);
    cairo_t* cr = canvas.Context();
    constexpr std::array<Colour, 4> rows = {Red, Orange, Yellow, Green};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const double px = 100 + x * 62 + (y % 2) * 12;
            const double py = 30 + y * 32;
            DrawShape(cr, [px, py](cairo_t* c) { RoundedRectPath(c, px, py, 56, 26, 7); }, {rows[y], 3, true, true});
        }
    }
    cairo_new_path(cr);
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, WithAlpha(White, 0.35));
    cairo_move_to(cr, 150, 220);
    cairo_line_to(cr, 230, 175);
    cairo_stroke(cr);
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 250, 165, 18); }, {White, 3, true, true});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 110, 200, 120, 22, 11); }, {Sky, 3, true, true});
    TextStyle title;
    title.family = "WenQuanYi Micro Hei";
    title.size = 92;
    title.fill = Yellow;
    title.fillBottom = Orange;
    title.outline = Ink;
    title.outlineWidth = 10;
    DrawText(cr, "打砖块", 280, 290, title, 520);
    return canvas;
}

}  // namespace

void BuildDzkPlaySheet(AssetWriter& out) {
    SpriteAtlas atlas("DZK/SpriteAtlas/DZKPlayPacker");
    atlas.Add("dzk_side_wall", SteelStrip(true), {6, 12, 6, 12});
    atlas.Add("dzk_top_wall", SteelStrip(false), {12, 6, 12, 6});
    atlas.Add("dzk_shield", Shield(), {14, 8, 14, 8});
    atlas.Add("dzk_topbar", TopBar(), {4, 4, 4, 12});
    atlas.Add("dzk_logo", Logo());
    atlas.Write(out);
}

}  // namespace artgen
