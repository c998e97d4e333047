/*
 * Draws candies and an acorn as Cairo vector art centred on the origin, in units that reach about
 * 50 each way, so the caller's matrix decides where and how large they appear. Outlines are passed
 * around as path functions rather than drawn at once, which lets one outline serve as fill, clip,
 * inner facet and gloss. Painting order is the layering: the body goes down first, then its
 * decoration, then the shine. Matrix and clip changes sit between save and restore, but the
 * current path is not part of that saved state, so it is cleared by hand.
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

// Corners sit at equal steps round the circle, the first at angle `turn` in radians. Six sides
// with a turn of kPi / 6 put corners at 30, 90, 150 degrees and so on, so the hexagon stands on a
// point with upright sides.
std::vector<Point> RegularPolygon(int sides, double radius, double turn) {
    std::vector<Point> points;
    for (int i = 0; i < sides; ++i) {
        const double angle = turn + i * 2 * kPi / sides;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

// The lambdas capture nothing, so the result can be kept and called repeatedly. Values other than
// 0 to 3 share the tilted ellipse.
PathFn CandyBody(int colour) {
    switch (colour) {
    case 0: return [](cairo_t* c) { RoundedRectPath(c, -40, -40, 80, 80, 22); };
    case 1: return [](cairo_t* c) { RoundedPolygonPath(c, RegularPolygon(6, 46, kPi / 6), 12); };
    case 2: return [](cairo_t* c) { CirclePath(c, 0, 0, 44); };
    case 3:
        return [](cairo_t* c) {
            // A plump drop, point up.
            cairo_new_sub_path(c);
            cairo_move_to(c, 0, -46);
            cairo_curve_to(c, 18, -24, 42, -6, 40, 14);
            cairo_curve_to(c, 38, 38, 18, 44, 0, 44);
            // The left half repeats the right half's control points in reverse with x negated;
            // change both together or the drop turns lopsided.
            cairo_curve_to(c, -18, 44, -38, 38, -40, 14);
            cairo_curve_to(c, -42, -6, -18, -24, 0, -46);
            cairo_close_path(c);
        };
    default:
        return [](cairo_t* c) {
            cairo_save(c);
            // Cairo transforms points as they are added, so the tilt stays in the path after the
            // restore while the caller's matrix comes back unturned.
            cairo_rotate(c, -kPi / 5);
            EllipsePath(c, 0, 0, 46, 34);
            cairo_restore(c);
        };
    }
}

// The order pairs with the cases in CandyBody: blue rounded square, green hexagon, orange circle,
// purple drop, red ellipse.
constexpr Colour kCandyPalette[] = {Hex(0x3f8cff), Hex(0x46d04b), Hex(0xff8c1a), Hex(0xb05cff), Hex(0xff3d55)};

void CandyShine(cairo_t* cr, const PathFn& body) {
    DrawGloss(cr, body, 0.7);
    DrawSparkle(cr, -20, -22, 9);
}

}  // namespace

void Candy(cairo_t* cr, int colour) {
    const Colour base = kCandyPalette[colour % kCandyColours];
    const PathFn body = CandyBody(colour);
    DrawShape(cr, body, {base, kLine, true, false, 0.45, 0.2});
    // A lighter inner facet gives each candy depth.
    cairo_save(cr);
    // Scaling works about the origin, where the body is centred, so the facet stays concentric: a
    // half width of 40 becomes 23.2.
    cairo_scale(cr, 0.58, 0.58);
    cairo_new_path(cr);
    body(cr);
    SetColour(cr, WithAlpha(Lighter(base, 0.45), 0.55));
    cairo_fill(cr);
    cairo_restore(cr);
    CandyShine(cr, body);
}

void StripedCandy(cairo_t* cr, bool horizontal) {
    cairo_save(cr);
    if (!horizontal) cairo_rotate(cr, kPi / 2);
    const PathFn body = [](cairo_t* c) { RoundedRectPath(c, -44, -30, 88, 60, 26); };
    DrawShape(cr, body, {White, kLine, true, false, 0.1, 0.12});
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    // The clip trims the stripes to the rounded ends. It must be gone before the arrow tips, which
    // reach 50 while the body stops at 44.
    cairo_clip(cr);
    const Colour stripes[] = {Red, Orange, Yellow, Green, Sky, Purple};
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // Bands 5 high at a pitch of 10 leave equal white gaps: the first covers -30 to -25, the
        // last 20 to 25.
        cairo_rectangle(cr, -44, -30 + i * 10, 88, 5);
        SetColour(cr, stripes[i]);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Arrow tips say which way it clears.
    for (double side : {-1.0, 1.0}) {
        DrawShape(cr, [side](cairo_t* c) {
            PolygonPath(c, {{side * 50, 0}, {side * 34, -16}, {side * 34, 16}});
        }, {Yellow, 3.5, false, false});
    }
    cairo_new_path(cr);
    body(cr);
    // Outlines the body again, because the stripes were filled right up to its path and the arrow
    // bases at 34 overlap its ends.
    StrokeKeep(cr, OutlineOf(Grey), kLine);
    cairo_new_path(cr);
    cairo_restore(cr);
    // Runs after the restore with width and height swapped for the upright candy, so the gloss is
    // not turned along with the body.
    DrawGloss(cr, [horizontal](cairo_t* c) {
        if (horizontal)
            RoundedRectPath(c, -44, -30, 88, 60, 26);
        else
            RoundedRectPath(c, -30, -44, 60, 88, 26);
    }, 0.6);
}

void WrappedCandy(cairo_t* cr) {
    // Twisted wrapper ends, then the round sweet in its shiny paper.
    for (double side : {-1.0, 1.0}) {
        // The inner corner at 20 lies within the sweet's radius of 30, so the sweet painted
        // afterwards hides the join.
        DrawShape(cr, [side](cairo_t* c) {
            RoundedPolygonPath(c, {{side * 20, 0}, {side * 48, -26}, {side * 42, 0}, {side * 48, 26}}, 4);
        }, {Pink, 4});
    }
    const PathFn body = [](cairo_t* c) { CirclePath(c, 0, 0, 30); };
    DrawShape(cr, body, {Hex(0xff5fa8), kLine, true, false, 0.4, 0.2});
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    cairo_set_line_width(cr, 7);
    SetColour(cr, WithAlpha(White, 0.75));
    for (int i = -2; i <= 2; ++i) {
        // Each line leans 40 to the right over the full height; the middle one runs from (-30,
        // -30) to (10, 30). The clip cuts off what overshoots the circle.
        cairo_move_to(cr, i * 16 - 30, -30);
        cairo_line_to(cr, i * 16 + 10, 30);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    CandyShine(cr, body);
}

// Painted nut, cap, hatching, stalk. The cap hides the nut's flat top edge, and the stalk ends at
// -24, just over the cap's upper edge at -26.
void Acorn(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -34, -6);
        cairo_curve_to(c, -36, 24, -14, 44, 0, 48);
        cairo_curve_to(c, 14, 44, 36, 24, 34, -6);
        cairo_close_path(c);
    }, {Hex(0xd98b3a), kLine});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -42, -26, 84, 26, 13); }, {Hex(0x8a5a2b), kLine});
    cairo_new_path(cr);
    cairo_set_line_width(cr, 3);
    SetColour(cr, WithAlpha(Hex(0x5c3a1a), 0.6));
    for (int i = -3; i <= 3; ++i) {
        cairo_move_to(cr, i * 11 - 4, -22);
        cairo_line_to(cr, i * 11 + 4, -4);
    }
    cairo_stroke(cr);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -5, -42, 10, 18, 4); }, {Hex(0x6b4423), 4, false, false});
    DrawSparkle(cr, -16, 8, 8);
}

}  // namespace artgen::motif
