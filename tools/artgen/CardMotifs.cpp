/*
 * Draws the pictures shown on the tile cards, centred on the origin in units that reach about 50
 * each way. CardPicture is the way in: it turns a kind number into a call to one of the drawing
 * helpers. A helper paints from back to front, so later shapes hide the joins and roots of earlier
 * ones. Rotations and translations are undone before a helper returns, but colour and line width
 * are left as last set, so details set their own before they are stroked or filled.
 */
#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"

#include <cmath>
#include <numbers>

namespace artgen::motif {
namespace {

using namespace palette;

constexpr double kPi = std::numbers::pi;
constexpr double kLine = 5.0;
constexpr Colour kLeaf = Hex(0x4cc24a);

// The leaves go down first so that the body covers their roots.
void Carrot(cairo_t* cr) {
    for (int i = -1; i <= 1; ++i) {
        cairo_save(cr);
        cairo_translate(cr, 14, -24);
        // Fans three leaves about the crown at -1.25, -0.8 and -0.35 radians. The ellipse is
        // centred 14 along the turned axis, so its near end stays close to the pivot.
        cairo_rotate(cr, -0.8 + i * 0.45);
        DrawShape(cr, [](cairo_t* c) { EllipsePath(c, 14, 0, 16, 6); }, {kLeaf, 3.5, false, false});
        cairo_restore(cr);
    }
    DrawShape(cr, [](cairo_t* c) {
        RoundedPolygonPath(c, {{-36, 40}, {0, -30}, {24, -12}}, 8);
    }, {palette::Orange, kLine});
    cairo_set_line_width(cr, 3);
    SetColour(cr, OutlineOf(palette::Orange));
    // Both creases are gathered into one path and drawn by a single stroke.
    cairo_move_to(cr, -6, -4);
    cairo_line_to(cr, 4, 2);
    cairo_move_to(cr, -16, 14);
    cairo_line_to(cr, -6, 20);
    cairo_stroke(cr);
}

void Cabbage(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 4, 42); }, {Hex(0x8fe06a), kLine});
    cairo_set_line_width(cr, 3.5);
    SetColour(cr, OutlineOf(Hex(0x8fe06a)));
    // The same vein is added at three angles. Restoring the matrix keeps the points already added,
    // so the path builds up across the loop and is stroked once at the end.
    for (double turn : {-0.9, 0.0, 0.9}) {
        cairo_save(cr);
        cairo_rotate(cr, turn);
        cairo_move_to(cr, 0, 40);
        cairo_curve_to(cr, -10, 10, -8, -20, 0, -30);
        cairo_restore(cr);
    }
    cairo_stroke(cr);
}

void Corn(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) { EllipsePath(c, 0, -4, 20, 40); }, {Yellow, kLine});
    SetColour(cr, WithAlpha(Darker(Yellow, 0.3), 0.6));
    for (int row = 0; row < 6; ++row)
        for (int col = -1; col <= 1; ++col) {
            // Eighteen kernels in three columns at -10, 0 and 10, with rows from -30 down to 20,
            // which keeps them inside the 20 by 40 cob. Filling clears the path, so each dot
            // starts afresh.
            CirclePath(cr, col * 10, -30 + row * 10, 2.5);
            cairo_fill(cr);
        }
    // The husks come after the kernels so they wrap over the lower cob. Multiplying x by `side`
    // mirrors one leaf into the other, both starting from the foot at (0, 46).
    for (double side : {-1.0, 1.0})
        DrawShape(cr, [side](cairo_t* c) {
            cairo_new_sub_path(c);
            cairo_move_to(c, 0, 46);
            cairo_curve_to(c, side * 30, 30, side * 30, 0, side * 24, -20);
            cairo_curve_to(c, side * 18, 10, side * 10, 30, 0, 46);
            cairo_close_path(c);
        }, {kLeaf, 3.5, false, false});
}

void Mushroom(cairo_t* cr) {
    // The stem starts at -4, above the cap's lower edge, so the cap painted next hides its top.
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -14, -4, 28, 44, 10); }, {Cream, kLine});
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        // With y pointing down, going from kPi to 2 * kPi passes over the top: from (-46, 2)
        // through (0, -44) to (46, 2). The curve that follows closes the cap with an underside
        // that sags to y = 11 in the middle.
        cairo_arc(c, 0, 2, 46, kPi, 2 * kPi);
        cairo_curve_to(c, 46, 14, -46, 14, -46, 2);
        cairo_close_path(c);
    }, {Red, kLine});
    SetColour(cr, White);
    // The first entry names the tuple type and the braced ones take it on. The values are centre
    // x, centre y and radius.
    for (auto [x, y, r] : {std::tuple{-20.0, -14.0, 7.0}, {8.0, -26.0, 6.0}, {24.0, -6.0, 5.0}}) {
        CirclePath(cr, x, y, r);
        cairo_fill(cr);
    }
}

void Flower(cairo_t* cr) {
    for (int i = 0; i < 5; ++i) {
        // Starts straight up and steps 72 degrees, so the first petal is centred at (0, -24) and
        // the second near (22.8, -7.4). Neighbouring centres are about 28 apart, less than two
        // radii of 18, so the petals overlap.
        const double angle = -kPi / 2 + i * 2 * kPi / 5;
        const double x = 24 * std::cos(angle);
        const double y = 24 * std::sin(angle);
        DrawShape(cr, [x, y](cairo_t* c) { CirclePath(c, x, y, 18); }, {Pink, 4, false, false});
    }
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 14); }, {Yellow, 4, false, true});
}

void Leaf(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -34, 36);
        cairo_curve_to(c, -44, -10, -6, -44, 40, -40);
        cairo_curve_to(c, 42, 6, 6, 44, -34, 36);
        cairo_close_path(c);
    }, {kLeaf, kLine});
    cairo_new_path(cr);
    // The vein begins at (-40, 42), beyond the leaf's base at (-34, 36), and so doubles as a short
    // stalk. It stops before the tip at (40, -40).
    cairo_move_to(cr, -40, 42);
    cairo_curve_to(cr, -10, 10, 10, -10, 34, -34);
    StrokeKeep(cr, OutlineOf(kLeaf), 4);
    // Clears the path so the vein cannot become part of whatever is drawn next.
    cairo_new_path(cr);
}

void Bell(cairo_t* cr) {
    // The clapper spans y 27 to 45 and is painted first; the body closes at 32, so just the lower
    // part hangs out.
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 36, 9); }, {Gold, 4, false, false});
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -40, 32);
        cairo_curve_to(c, -30, 20, -32, -38, 0, -40);
        cairo_curve_to(c, 32, -38, 30, 20, 40, 32);
        cairo_close_path(c);
    }, {Yellow, kLine});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -8, -48, 16, 10, 5); }, {Gold, 3.5, false, false});
}

void Bucket(cairo_t* cr) {
    cairo_new_path(cr);
    // The upper half circle is centred on the rim's height, and its feet at x = -30 and 30 fall
    // within the rim ellipse, which is painted last and covers them.
    cairo_arc(cr, 0, -18, 30, kPi, 2 * kPi);
    StrokeKeep(cr, OutlineOf(Grey), 5);
    cairo_new_path(cr);
    DrawShape(cr, [](cairo_t* c) { RoundedPolygonPath(c, {{-38, -18}, {38, -18}, {28, 42}, {-28, 42}}, 6); },
              {Sky, kLine});
    DrawShape(cr, [](cairo_t* c) { EllipsePath(c, 0, -18, 38, 8); }, {Hex(0x8fd8ff), 4, false, false});
}

void Wool(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 42); }, {Hex(0xb48be0), kLine});
    cairo_set_line_width(cr, 3.5);
    SetColour(cr, WithAlpha(White, 0.6));
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // Four strands at -0.9, -0.3, 0.3 and 0.9 radians, evenly spread about level. Their half
        // length of 36 keeps them inside the ball's radius of 42.
        cairo_rotate(cr, i * 0.6 - 0.9);
        EllipsePath(cr, 0, 0, 36, 14);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void Fish(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) {
        // Tail and body share one path and one DrawShape call. The tail's point at 24 sits inside
        // the body, whose edge reaches 30.
        RoundedPolygonPath(c, {{24, 0}, {48, -22}, {48, 22}}, 5);
        EllipsePath(c, -6, 0, 36, 24);
    }, {Sky, kLine});
    CirclePath(cr, -24, -4, 5);
    SetColour(cr, Ink);
    cairo_fill(cr);
}

void Bone(cairo_t* cr) {
    cairo_save(cr);
    cairo_rotate(cr, -0.6);
    // Shaft and knobs form one path of overlapping pieces: knobs at the same end are 20 apart with
    // radius 12, and they also reach over the shaft's end at 30.
    DrawBlob(cr, [](cairo_t* c) {
        RoundedRectPath(c, -30, -9, 60, 18, 8);
        for (auto [x, y] : {std::pair{-34.0, -10.0}, {-34.0, 10.0}, {34.0, -10.0}, {34.0, 10.0}}) CirclePath(c, x, y, 12);
    }, {Cream, 3});
    cairo_restore(cr);
}

void Cheese(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) { RoundedPolygonPath(c, {{-42, 30}, {42, 30}, {42, -6}, {-30, -30}}, 5); },
              {Hex(0xffd54a), kLine});
    SetColour(cr, WithAlpha(Hex(0xd9a520), 0.8));
    for (auto [x, y, r] : {std::tuple{-14.0, 10.0, 7.0}, {16.0, 4.0, 5.0}, {24.0, 20.0, 4.0}}) {
        CirclePath(cr, x, y, r);
        cairo_fill(cr);
    }
}

// The label band is as wide as the body, from -26 to 26, so changing the bottle's width means
// changing both. The cap goes on last, over the top of the neck.
void Milk(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) {
        RoundedPolygonPath(c, {{-12, -44}, {12, -44}, {12, -26}, {26, -8}, {26, 44}, {-26, 44}, {-26, -8}, {-12, -26}}, 5);
    }, {White, kLine});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -26, 4, 52, 24, 2); }, {Sky, 0, false, false});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -14, -50, 28, 10, 4); }, {Red, 3.5, false, false});
}

void Grass(cairo_t* cr) {
    for (int i = -2; i <= 2; ++i) {
        const double x = i * 14;
        // Blades get shorter away from the middle: tops at -16, -28, -40, -28, -16. The tip also
        // shifts outward by 6 per step, so the last blade at x = 28 ends at x = 40.
        const double top = -40 + std::abs(i) * 12;
        DrawShape(cr, [x, top, i](cairo_t* c) {
            RoundedPolygonPath(c, {{x - 10, 40}, {x + i * 6, top}, {x + 10, 40}}, 4);
        }, {i % 2 == 0 ? kLeaf : Hex(0x7fdc5a), 3.5, false, false});
    }
}

void Sun(cairo_t* cr) {
    for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        // Turns one upward ray by 45 degrees per step. Rays run from 30 to 48 out from the centre,
        // and the disc of radius 28 is painted after them.
        cairo_rotate(cr, i * kPi / 4);
        DrawShape(cr, [](cairo_t* c) { RoundedPolygonPath(c, {{-8, -30}, {0, -48}, {8, -30}}, 2); },
                  {palette::Orange, 3, false, false});
        cairo_restore(cr);
    }
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 28); }, {Yellow, kLine});
}

}  // namespace

// The numbers are a contract with BuildCardSheet, which names sprites card_1, card_2 and so on by
// kind; reordering the cases would put a different picture under an existing name. Kind 16 has no
// case of its own and gets the acorn through the default, as does a number out of range.
void CardPicture(cairo_t* cr, int kind) {
    switch (kind) {
    case 1: Carrot(cr); break;
    case 2: Cabbage(cr); break;
    case 3: Corn(cr); break;
    case 4: Mushroom(cr); break;
    case 5: Flower(cr); break;
    case 6: Leaf(cr); break;
    case 7: Bell(cr); break;
    case 8: Bucket(cr); break;
    case 9: Wool(cr); break;
    case 10: Fish(cr); break;
    case 11: Bone(cr); break;
    case 12: Cheese(cr); break;
    case 13: Milk(cr); break;
    case 14: Grass(cr); break;
    case 15: Sun(cr); break;
    default: Acorn(cr); break;
    }
}

}  // namespace artgen::motif
