// Chapter islands for the hall map, one theme per chapter in the order of
// the map's colour table, plus the card the island sits on.

#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace artgen {
namespace {

using namespace palette;

constexpr int kW = 300;
constexpr int kH = 240;
constexpr double kPi = std::numbers::pi;

struct IslandTheme {
    Colour ground;  // the top surface
    Colour rock;    // the hanging underside
    void (*decorate)(cairo_t*);
};

void Base(cairo_t* cr, const IslandTheme& theme) {
    // Underside: a rounded cone of rock with strata.
    const PathFn rock = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 30, 132);
        cairo_curve_to(c, 60, 190, 110, 230, 150, 232);
        cairo_curve_to(c, 190, 230, 240, 190, 270, 132);
        cairo_close_path(c);
    };
    DrawShape(cr, rock, {theme.rock, 5, true, false, 0.2, 0.35});
    cairo_save(cr);
    cairo_new_path(cr);
    rock(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 4);
    SetColour(cr, WithAlpha(Darker(theme.rock, 0.3), 0.5));
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 40 + i * 20, 158 + i * 22);
        cairo_curve_to(cr, 110, 170 + i * 22, 190, 150 + i * 22, 260 - i * 20, 160 + i * 22);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    DrawShape(cr, [](cairo_t* c) { EllipsePath(c, 150, 128, 132, 42); }, {theme.ground, 5, false, true, 0.3, 0.15});
}

void Tree(cairo_t* cr, double x, double y, double s, Colour leaves) {
    DrawShape(cr, [x, y, s](cairo_t* c) { RoundedRectPath(c, x - 5 * s, y - 20 * s, 10 * s, 24 * s, 3 * s); },
              {Brown, 3, false, false});
    DrawBlob(cr, [x, y, s](cairo_t* c) {
        CirclePath(c, x, y - 40 * s, 20 * s);
        CirclePath(c, x - 14 * s, y - 26 * s, 15 * s);
        CirclePath(c, x + 14 * s, y - 26 * s, 15 * s);
    }, {leaves, 2.5, false, true});
}

void Pine(cairo_t* cr, double x, double y, double s, Colour leaves) {
    for (int i = 0; i < 3; ++i) {
        const double top = y - 70 * s + i * 16 * s;
        const double half = (18 + i * 8) * s;
        DrawShape(cr, [x, top, half, s](cairo_t* c) {
            RoundedPolygonPath(c, {{x, top}, {x + half, top + 34 * s}, {x - half, top + 34 * s}}, 3);
        }, {leaves, 3, false, false});
    }
}

void Candy(cairo_t* cr) {
    for (auto [x, colour] : {std::pair{90.0, Pink}, {200.0, Sky}}) {
        DrawShape(cr, [x](cairo_t* c) { RoundedRectPath(c, x - 4, 60, 8, 62, 4); }, {White, 3, false, false});
        DrawShape(cr, [x](cairo_t* c) { CirclePath(c, x, 52, 26); }, {colour, 4});
        cairo_new_path(cr);
        cairo_arc(cr, x, 52, 14, 0, kPi * 1.5);
        StrokeKeep(cr, WithAlpha(White, 0.85), 6);
        cairo_new_path(cr);
    }
    MotifScope candy(cr, 146, 100, 48);
    motif::Candy(cr, 4);
}

void Snow(cairo_t* cr) {
    Pine(cr, 90, 124, 1.1, Hex(0x3fa86b));
    Pine(cr, 200, 120, 0.9, Hex(0x3fa86b));
    DrawBlob(cr, [](cairo_t* c) {
        CirclePath(c, 148, 94, 22);
        CirclePath(c, 148, 62, 15);
    }, {White, 3});
    SetColour(cr, Orange);
    PolygonPath(cr, {{148, 62}, {164, 66}, {148, 68}});
    cairo_fill(cr);
}

void Beach(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 200, 120);
    cairo_curve_to(cr, 196, 96, 188, 76, 176, 60);
    StrokeKeep(cr, OutlineOf(Brown), 14);
    StrokeKeep(cr, Brown, 8);
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 176, 60);
        cairo_rotate(cr, -kPi * 0.9 + i * kPi * 0.45);
        DrawShape(cr, [](cairo_t* c) { EllipsePath(c, 26, 0, 28, 9); }, {Green, 3, false, false});
        cairo_restore(cr);
    }
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 100, 112, 26, kPi, 2 * kPi);
        cairo_close_path(c);
    }, {Red, 3});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 98, 84, 4, 34, 2); }, {White, 2, false, false});
}

void Desert(cairo_t* cr) {
    for (auto [x, h] : {std::pair{104.0, 60.0}, {196.0, 44.0}}) {
        DrawBlob(cr, [x, h](cairo_t* c) {
            RoundedRectPath(c, x - 10, 124 - h, 20, h, 10);
            RoundedRectPath(c, x - 28, 112 - h * 0.7, 12, 26, 6);
            RoundedRectPath(c, x - 28, 130 - h * 0.7, 24, 10, 5);
            RoundedRectPath(c, x + 16, 104 - h * 0.6, 12, 24, 6);
            RoundedRectPath(c, x + 4, 120 - h * 0.6, 24, 10, 5);
        }, {Hex(0x5fbf5a), 2, false, true});
    }
    DrawShape(cr, [](cairo_t* c) { RoundedPolygonPath(c, {{126, 120}, {150, 80}, {174, 120}}, 4); }, {Hex(0xe6b35c), 4});
}

void Forest(cairo_t* cr) {
    Tree(cr, 84, 126, 1.2, Green);
    Tree(cr, 150, 112, 1.4, Hex(0x3fbf6b));
    Tree(cr, 214, 126, 1.1, Hex(0x7fd34a));
}

void Mushrooms(cairo_t* cr) {
    for (auto [x, s, colour] : {std::tuple{96.0, 1.2, Red}, {160.0, 1.5, Purple}, {214.0, 1.0, Orange}}) {
        cairo_save(cr);
        cairo_translate(cr, x, 124 - 30 * s);
        cairo_scale(cr, s * 0.6, s * 0.6);
        DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -14, -4, 28, 50, 10); }, {Cream, 5});
        DrawShape(cr, [](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_arc(c, 0, 2, 46, kPi, 2 * kPi);
            cairo_curve_to(c, 46, 14, -46, 14, -46, 2);
            cairo_close_path(c);
        }, {colour, 5});
        SetColour(cr, White);
        for (auto [dx, dy] : {std::pair{-20.0, -14.0}, {10.0, -28.0}, {26.0, -6.0}}) {
            CirclePath(cr, dx, dy, 6);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

void Clouds(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 118, 48, 64, 74, 6); }, {Hex(0xe8e2f4), 4});
    for (double x : {112.0, 176.0}) {
        DrawShape(cr, [x](cairo_t* c) { RoundedRectPath(c, x, 30, 24, 92, 4); }, {Hex(0xd6cdee), 4});
        DrawShape(cr, [x](cairo_t* c) { RoundedPolygonPath(c, {{x - 4, 32}, {x + 12, 4}, {x + 28, 32}}, 3); },
                  {Sky, 4});
    }
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 140, 90, 20, 32, 10); }, {Brown, 3, false, false});
    DrawBlob(cr, [](cairo_t* c) {
        CirclePath(c, 70, 118, 20);
        CirclePath(c, 90, 110, 24);
        CirclePath(c, 230, 116, 22);
        CirclePath(c, 210, 110, 18);
    }, {White, 3});
}

void Volcano(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) { RoundedPolygonPath(c, {{70, 126}, {128, 40}, {172, 40}, {230, 126}}, 8); },
              {Hex(0x6b4a5a), 5});
    DrawShape(cr, [](cairo_t* c) {
        RoundedPolygonPath(c, {{126, 44}, {174, 44}, {168, 70}, {156, 60}, {146, 84}, {138, 62}}, 4);
    }, {Orange, 3.5, false, true});
    DrawBlob(cr, [](cairo_t* c) {
        CirclePath(c, 150, 22, 14);
        CirclePath(c, 168, 10, 10);
        CirclePath(c, 134, 12, 9);
    }, {Hex(0xb8b0cc), 3, false, false});
}

const IslandTheme kThemes[] = {
    {Hex(0xffb3d1), Hex(0xc9848f), Candy},     {Hex(0xeaf8ff), Hex(0x8fa8c8), Snow},
    {Hex(0xffe1a8), Hex(0xc99a6b), Beach},     {Hex(0xf5d27a), Hex(0xc28a4a), Desert},
    {Hex(0x8fe06a), Hex(0x9a7a5a), Forest},    {Hex(0xc9f0a0), Hex(0x8a6aa8), Mushrooms},
    {Hex(0xf4f0ff), Hex(0x9fb0d8), Clouds},    {Hex(0x8a7a8a), Hex(0x5a4a5a), Volcano},
};

}  // namespace

void BuildIslandSheet(AssetWriter& out) {
    SpriteAtlas atlas("Hall/SpriteAtlas/IslandPacker");
    int number = 1;
    for (const IslandTheme& theme : kThemes) {
        ArtCanvas canvas(kW, kH);
        Base(canvas.Context(), theme);
        theme.decorate(canvas.Context());
        atlas.Add(fmt::format("island_{}", number++), std::move(canvas));
    }
    atlas.Write(out);
}

}  // namespace artgen
