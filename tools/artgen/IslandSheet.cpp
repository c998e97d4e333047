// Chapter islands for the hall map: island_1 to island_8, one theme per
// chapter (candy, mint, chocolate, marshmallow, jelly, cookie, honey, rainbow).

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

// One island's look: Base uses both colours, then decorate paints on top in plain canvas
// coordinates.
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
    // Keeps the strata inside the rock; the restore below lifts the clip again before the ground
    // is drawn.
    cairo_clip(cr);
    cairo_set_line_width(cr, 4);
    SetColour(cr, WithAlpha(Darker(theme.rock, 0.3), 0.5));
    for (int i = 0; i < 3; ++i) {
        // Each layer is lower and shorter to follow the narrowing cone: from x = 40 to 260 for i =
        // 0, from 80 to 220 for i = 2.
        cairo_move_to(cr, 40 + i * 20, 158 + i * 22);
        cairo_curve_to(cr, 110, 170 + i * 22, 190, 150 + i * 22, 260 - i * 20, 160 + i * 22);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Drawn last so that the ellipse, y = 86 to 170, hides the rock's flat top at 132.
    DrawShape(cr, [](cairo_t* c) { EllipsePath(c, 150, 128, 132, 42); }, {theme.ground, 5, false, true, 0.3, 0.15});
}

void Candy(cairo_t* cr) {
    for (auto [x, colour] : {std::pair{90.0, Pink}, {200.0, Sky}}) {
        // The stick starts at y = 60, inside the disc that ends at 78, so the disc drawn next
        // hides its upper end.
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

void Swirl(cairo_t* cr, double x, double y, double r, Colour colour) {
    DrawShape(cr, [x, y, r](cairo_t* c) { CirclePath(c, x, y, r); }, {White, 4});
    cairo_save(cr);
    cairo_new_path(cr);
    CirclePath(cr, x, y, r);
    cairo_clip(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        // Four wedges of 45 degrees, one per quarter turn, leave the white disc showing between
        // them: i = 1 colours 90 to 135. Starting at the centre makes them pie slices and not
        // chord cuts.
        cairo_move_to(cr, x, y);
        cairo_arc(cr, x, y, r, i * kPi / 2, i * kPi / 2 + kPi / 4);
        cairo_close_path(cr);
        SetColour(cr, colour);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void Mint(cairo_t* cr) {
    for (double turn : {-0.6, 0.0, 0.6}) {
        cairo_save(cr);
        cairo_translate(cr, 104, 118);
        // Subtracting a quarter turn points local x upwards. The ellipse is centred 34 along it
        // with a half length of 34, so the three leaves share their base at (104, 118) and fan out
        // from there.
        cairo_rotate(cr, turn - kPi / 2);
        DrawShape(cr, [](cairo_t* c) { EllipsePath(c, 34, 0, 34, 14); }, {Hex(0x3fd08a), 4});
        cairo_restore(cr);
    }
    Swirl(cr, 186, 100, 24, Hex(0x3fd0a0));
    Swirl(cr, 226, 116, 16, Hex(0x3fd0a0));
}

void Chocolate(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, 120, 82);
    cairo_rotate(cr, -0.15);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -44, -34, 88, 64, 6); }, {Hex(0x8a4f2a), 5});
    cairo_set_line_width(cr, 3);
    SetColour(cr, Hex(0x5c3318));
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 22 + 0.0, -30);
        cairo_line_to(cr, i * 22 + 0.0, 26);
    }
    cairo_move_to(cr, -40, -2);
    cairo_line_to(cr, 40, -2);
    cairo_stroke(cr);
    cairo_restore(cr);
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_arc(c, 204, 96, 26, kPi, 2 * kPi);
        cairo_line_to(c, 230, 120);
        cairo_line_to(c, 178, 120);
        cairo_close_path(c);
    }, {Hex(0x6b3a1f), 4});
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 204, 66, 8); }, {Red, 3});
}

void Marshmallow(cairo_t* cr) {
    for (auto [x, y, colour] : {std::tuple{92.0, 96.0, Hex(0xffd6e8)}, {150.0, 84.0, White}, {206.0, 98.0, Hex(0xd8ecff)}}) {
        DrawShape(cr, [x, y](cairo_t* c) { RoundedRectPath(c, x - 24, y - 10, 48, 34, 14); }, {colour, 4});
        // The lid is centred on the body's top edge, y - 10, and is as wide as the body, which
        // makes the block read as a cylinder.
        DrawShape(cr, [x, y](cairo_t* c) { EllipsePath(c, x, y - 10, 24, 9); }, {Lighter(colour, 0.4), 3, false, false});
    }
}

void Jelly(cairo_t* cr) {
    for (auto [x, y, colour] : {std::tuple{96.0, 88.0, Red}, {156.0, 78.0, Green}, {210.0, 94.0, Yellow}}) {
        // DrawShape multiplies its shadow alpha by the base's, so 0.8 gives 0.28 * 0.8 = 0.224 and
        // the shadow thins with the body.
        const Colour see = WithAlpha(colour, 0.8);
        DrawShape(cr, [x, y](cairo_t* c) { RoundedRectPath(c, x - 24, y - 14, 48, 42, 12); }, {see, 4});
        DrawSparkle(cr, x - 10, y - 4, 7);
    }
}

void Cookie(cairo_t* cr) {
    for (auto [x, y, r] : {std::tuple{104.0, 84.0, 34.0}, {196.0, 94.0, 26.0}}) {
        DrawShape(cr, [x, y, r](cairo_t* c) { CirclePath(c, x, y, r); }, {Hex(0xe0a35a), 5});
        SetColour(cr, Hex(0x5c3318));
        // Offsets are fractions of r, so both sizes share one layout: with r = 34 the first spot
        // is 13.6 left of and 10.2 above the middle.
        for (auto [dx, dy] : {std::pair{-0.4, -0.3}, {0.3, -0.4}, {0.1, 0.2}, {-0.3, 0.4}, {0.5, 0.3}}) {
            EllipsePath(cr, x + dx * r, y + dy * r, r * 0.1, r * 0.08);
            cairo_fill(cr);
        }
    }
}

void Honey(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 110, 56);
        cairo_curve_to(c, 70, 60, 70, 124, 110, 124);
        cairo_line_to(c, 150, 124);
        cairo_curve_to(c, 190, 124, 190, 60, 150, 56);
        cairo_close_path(c);
    }, {Hex(0xd9822b), 5});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 104, 44, 52, 16, 6); }, {Hex(0xb5651d), 4});
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 108, 58);
        cairo_line_to(c, 152, 58);
        cairo_curve_to(c, 152, 74, 144, 76, 140, 70);
        cairo_curve_to(c, 132, 84, 124, 80, 122, 70);
        cairo_curve_to(c, 114, 76, 108, 72, 108, 58);
        cairo_close_path(c);
    }, {Yellow, 3, false, false});
    for (auto [x, y] : {std::pair{214.0, 96.0}, {236.0, 108.0}, {214.0, 120.0}}) {
        std::vector<Point> hex;
        // A corner at angle 0 gives flat tops and a height of 13 * sqrt(3), about 22.5, so the
        // cells at y = 96 and 120 leave a gap of 1.5, which their outlines bridge.
        for (int i = 0; i < 6; ++i) hex.push_back({x + 13 * std::cos(i * kPi / 3), y + 13 * std::sin(i * kPi / 3)});
        DrawShape(cr, [hex](cairo_t* c) { RoundedPolygonPath(c, hex, 2); }, {Gold, 3, false, false});
    }
}

void Rainbow(cairo_t* cr) {
    const Colour bands[] = {Red, palette::Orange, Yellow, Green, Sky, Purple};
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // The radius falls by 9, the line width, so the bands meet without gaps: centre lines run
        // from 88 down to 43.
        cairo_arc(cr, 150, 118, 88 - i * 9, kPi, 2 * kPi);
        SetColour(cr, bands[i]);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    // The clouds hide the arch's outer feet. DrawBlob is used because DrawShape would outline each
    // circle inside the cloud.
    for (double x : {66.0, 234.0})
        DrawBlob(cr, [x](cairo_t* c) {
            CirclePath(c, x, 112, 18);
            CirclePath(c, x - 18, 120, 13);
            CirclePath(c, x + 18, 120, 13);
        }, {White, 3});
}

// Order sets the sprite number: the first entry becomes island_1, so inserting one renames those
// after it.
const IslandTheme kThemes[] = {
    {Hex(0xffb3d1), Hex(0xc9848f), Candy},        {Hex(0xb8f5dc), Hex(0x7fa8a0), Mint},
    {Hex(0xc98a5a), Hex(0x7a4a2a), Chocolate},    {Hex(0xfff0f6), Hex(0xc7a8c8), Marshmallow},
    {Hex(0xc9f0a0), Hex(0x8a9a6a), Jelly},        {Hex(0xf5d9a8), Hex(0xb58a5a), Cookie},
    {Hex(0xffe08a), Hex(0xc99a4a), Honey},        {Hex(0xeaf4ff), Hex(0x9fb0d8), Rainbow},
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
