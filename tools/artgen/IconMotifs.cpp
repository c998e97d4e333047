/*
 * Paints small pictures with cairo around the origin, in a box of about 100 units. A MotifScope
 * moves, turns and scales the context while it lives, and a motif function then paints through
 * DrawShape, the path helpers and plain cairo calls. Later calls cover earlier ones, so the order
 * of calls within a motif is its layering. Path lambdas passed to the painter only add geometry,
 * because the painter runs them again for each pass it makes over a shape.
 */
#include "tools/artgen/Motifs.h"

#include "tools/artgen/Painter.h"
#include "tools/artgen/TextPainter.h"

#include <cmath>
#include <numbers>

namespace artgen {

using namespace palette;

// The last transform set applies to points first: a point is scaled, turned about the motif's own
// centre, then moved to cx, cy. With size 50 and no turn, (10, 0) lands at (cx + 5, cy). Line
// widths set later scale too, so a 5-unit outline becomes 2.5.
MotifScope::MotifScope(cairo_t* cr, double cx, double cy, double size, double turn) : cr_(cr) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_rotate(cr_, turn);
    cairo_scale(cr_, size / 100.0, size / 100.0);
    // cairo_save does not cover the path, so a leftover one would join the motif's first fill or
    // stroke.
    cairo_new_path(cr_);
}

// Pairs with the save in the constructor, so a motif must balance its own saves and restores, and
// nested scopes must end innermost first.
MotifScope::~MotifScope() { cairo_restore(cr_); }

namespace motif {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLine = 5.0;  // outline width in motif units

// cairo stores points already transformed, so the path keeps its turn after the restore.
void Rotated(cairo_t* cr, double turn, const PathFn& path) {
    cairo_save(cr);
    cairo_rotate(cr, turn);
    path(cr);
    cairo_restore(cr);
}

}  // namespace

void Heart(cairo_t* cr, Colour base) {
    DrawShape(cr, [](cairo_t* c) { HeartPath(c, 0, 2, 86); }, {base, kLine});
    DrawSparkle(cr, -20, -18, 9);
}

void Coin(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 42); }, {Gold, kLine, true, false});
    cairo_new_path(cr);
    CirclePath(cr, 0, 0, 31);
    FillVertical(cr, Darker(Gold, 0.12), Lighter(Yellow, 0.3));
    StrokeKeep(cr, Darker(Gold, 0.25), 3);
    cairo_new_path(cr);
    DrawShape(cr, [](cairo_t* c) { StarPath(c, 0, 1, 20, 9, 5); }, {Lighter(Yellow, 0.2), 3, false, false});
    // Gloss is switched off for the rim above and drawn here instead, so it lies over the inner
    // disc and the star as well.
    DrawGloss(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 42); }, 0.5);
    DrawSparkle(cr, 24, -26, 8);
}

void Gem(cairo_t* cr, Colour base) {
    const std::vector<Point> outline = {{-26, -34}, {26, -34}, {46, -12}, {0, 42}, {-46, -12}};
    DrawShape(cr, [&](cairo_t* c) { RoundedPolygonPath(c, outline, 4); }, {base, kLine, true, false});
    // Facets: lighter crown, darker pavilion sides.
    cairo_new_path(cr);
    PolygonPath(cr, {{-26, -34}, {26, -34}, {46, -12}, {-46, -12}});
    SetColour(cr, WithAlpha(White, 0.35));
    cairo_fill(cr);
    PolygonPath(cr, {{-14, -12}, {14, -12}, {0, 42}});
    SetColour(cr, WithAlpha(White, 0.25));
    cairo_fill(cr);
    PolygonPath(cr, {{14, -12}, {46, -12}, {0, 42}});
    SetColour(cr, WithAlpha(Darker(base, 0.5), 0.25));
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, WithAlpha(White, 0.7));
    cairo_move_to(cr, -46, -12);
    cairo_line_to(cr, 46, -12);
    cairo_move_to(cr, -12, -34);
    cairo_line_to(cr, -14, -12);
    cairo_line_to(cr, 0, 42);
    cairo_move_to(cr, 12, -34);
    cairo_line_to(cr, 14, -12);
    cairo_line_to(cr, 0, 42);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The facets have painted over the inner half of the border from DrawShape, so the border is
    // stroked again on top.
    RoundedPolygonPath(cr, outline, 4);
    StrokeKeep(cr, OutlineOf(base), kLine);
    cairo_new_path(cr);
    DrawSparkle(cr, -22, -24, 9);
}

void Ticket(cairo_t* cr) {
    auto path = [](cairo_t* c) {
        Rotated(c, -0.3, [](cairo_t* r) {
            // A ticket with round notches on both short sides.
            cairo_new_sub_path(r);
            cairo_move_to(r, -44, -26);
            cairo_line_to(r, 44, -26);
            // Going by decreasing angles from -90 to 90 degrees passes through 180, so the arc
            // cuts inward to x = 35 instead of bulging out. The left notch does the same towards x
            // = -35.
            cairo_arc_negative(r, 44, 0, 9, -kPi / 2, kPi / 2);
            cairo_line_to(r, 44, 26);
            cairo_line_to(r, -44, 26);
            cairo_arc_negative(r, -44, 0, 9, kPi / 2, 3 * kPi / 2);
            cairo_close_path(r);
        });
    };
    DrawShape(cr, path, {Purple, kLine});
    // The turn inside the path lambda ended with its own restore, so the perforation and star need
    // the same -0.3 again; change both together.
    cairo_save(cr);
    cairo_rotate(cr, -0.3);
    cairo_set_line_width(cr, 3);
    const double dashes[] = {5, 5};
    cairo_set_dash(cr, dashes, 2, 0);
    SetColour(cr, WithAlpha(White, 0.8));
    cairo_move_to(cr, 18, -22);
    cairo_line_to(cr, 18, 22);
    cairo_stroke(cr);
    // The dash pattern is part of the state DrawShape inherits, so without this reset the star's
    // outline would be dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    DrawShape(cr, [](cairo_t* c) { StarPath(c, -12, 1, 18, 8, 5); }, {Yellow, 3.5, false, false});
    cairo_restore(cr);
}

// The centre sits 4 units low to balance the star in its box: before rounding, the top tip is at 4
// - 48 = -44 and the lower tips at about 4 + 38.8 = 42.8.
void Star(cairo_t* cr, Colour base) {
    DrawShape(cr, [](cairo_t* c) { StarPath(c, 0, 4, 48, 22, 5); }, {base, kLine, true, true, 0.4, 0.25});
    DrawSparkle(cr, -14, -12, 8);
}

// Uses the same star numbers as Star, so a filled star covers the slot; keep the two in step.
void StarSlot(cairo_t* cr) {
    cairo_new_path(cr);
    StarPath(cr, 0, 4, 48, 22, 5);
    FillVertical(cr, Hex(0x8d7fa8), Hex(0xb9aed0));
    StrokeKeep(cr, Hex(0x5d4f78), kLine);
    // StrokeKeep leaves the star as the current path; clearing it keeps it out of the caller's
    // next drawing.
    cairo_new_path(cr);
}

void GiftBox(cairo_t* cr, bool opened) {
    const Colour box = opened ? Hex(0xb48be0) : Red;
    const Colour ribbon = Yellow;
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -36, -6, 72, 48, 6); }, {box, kLine});
    cairo_new_path(cr);
    cairo_rectangle(cr, -8, -6, 16, 48);
    SetColour(cr, ribbon);
    cairo_fill(cr);
    if (opened) {
        // Lid lifted and tilted, the box shows its dark inside.
        cairo_new_path(cr);
        PolygonPath(cr, {{-34, -6}, {34, -6}, {28, 2}, {-28, 2}});
        SetColour(cr, WithAlpha(Ink, 0.45));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, -10, -30);
        cairo_rotate(cr, -0.4);
        DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -40, -10, 80, 20, 6); }, {box, kLine});
        cairo_restore(cr);
        DrawSparkle(cr, 22, -30, 12);
        DrawSparkle(cr, 34, -12, 7);
    } else {
        DrawShape(cr, [](cairo_t* c) {
            cairo_new_sub_path(c);
            EllipsePath(c, -14, -28, 14, 9);
            EllipsePath(c, 14, -28, 14, 9);
        }, {ribbon, 4, false, false});
        // Drawn after the bow to hide its lower edge, and reaching to y = -2 so that it overlaps
        // the box top at -6.
        DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -42, -22, 84, 20, 6); }, {box, kLine});
        cairo_new_path(cr);
        cairo_rectangle(cr, -8, -20, 16, 16);
        SetColour(cr, ribbon);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
}

// The open state layers flap, letter and then the front, which hides the letter below y = -6. The
// sealed state draws the front first and lays the flap and heart on it.
void Envelope(cairo_t* cr, bool opened) {
    const Colour paper = opened ? Hex(0xe8e2f4) : Hex(0xfff0c8);
    if (opened) {
        // The open flap points up behind the letter.
        DrawShape(cr, [](cairo_t* c) { PolygonPath(c, {{-42, -6}, {0, -40}, {42, -6}}); },
                  {Darker(paper, 0.1), 4, false, false});
        DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -30, -30, 60, 44, 4); }, {White, 3, false, false});
        cairo_set_line_width(cr, 3);
        SetColour(cr, Hex(0xb8b0cc));
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -20, -20 + i * 9);
            cairo_line_to(cr, 20, -20 + i * 9);
        }
        cairo_stroke(cr);
    }
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -44, -6, 88, 46, 6); }, {paper, kLine, !opened});
    cairo_new_path(cr);
    cairo_set_line_width(cr, 4);
    SetColour(cr, OutlineOf(paper));
    cairo_move_to(cr, -40, 36);
    cairo_line_to(cr, -6, 14);
    cairo_move_to(cr, 40, 36);
    cairo_line_to(cr, 6, 14);
    cairo_stroke(cr);
    if (!opened) {
        DrawShape(cr, [](cairo_t* c) { PolygonPath(c, {{-42, -4}, {42, -4}, {0, 24}}); },
                  {Lighter(paper, 0.3), 4, false, false});
        DrawShape(cr, [](cairo_t* c) { HeartPath(c, 0, 14, 20); }, {Red, 3, false, false});
    }
    cairo_new_path(cr);
}

void Padlock(cairo_t* cr, Colour base) {
    cairo_new_path(cr);
    cairo_set_line_width(cr, 11);
    SetColour(cr, OutlineOf(Grey));
    // Angles from pi to 2 pi run over the top because y points down. The right leg continues from
    // the arc's end; the left one needs its own move. Both end at y = 4, under the body that
    // starts at -4.
    cairo_arc(cr, 0, -10, 22, kPi, 2 * kPi);
    cairo_line_to(cr, 22, 4);
    cairo_move_to(cr, -22, 4);
    cairo_line_to(cr, -22, -10);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 5);
    SetColour(cr, Lighter(Grey, 0.4));
    cairo_arc(cr, 0, -10, 22, kPi, 2 * kPi);
    cairo_stroke(cr);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -34, -4, 68, 48, 10); }, {base, kLine});
    cairo_new_path(cr);
    CirclePath(cr, 0, 14, 7);
    SetColour(cr, OutlineOf(base));
    cairo_fill(cr);
    cairo_rectangle(cr, -3, 14, 6, 14);
    cairo_fill(cr);
}

void Hammer(cairo_t* cr) {
    cairo_save(cr);
    // Lets the hammer be laid out upright and leaned 45 degrees as one piece; the sparkle comes
    // after the restore and is placed in unturned units.
    cairo_rotate(cr, -kPi / 4);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -7, -14, 14, 64, 6); }, {Brown, kLine});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -36, -40, 72, 32, 9); }, {Red, kLine});
    cairo_new_path(cr);
    cairo_rectangle(cr, -36, -32, 10, 16);
    cairo_rectangle(cr, 26, -32, 10, 16);
    SetColour(cr, WithAlpha(Hex(0xd9dde6), 0.9));
    cairo_fill(cr);
    cairo_restore(cr);
    DrawSparkle(cr, 30, -36, 9);
}

void Bomb(cairo_t* cr, Colour base) {
    cairo_new_path(cr);
    cairo_set_line_width(cr, 5);
    SetColour(cr, Brown);
    cairo_move_to(cr, 16, -26);
    cairo_curve_to(cr, 24, -44, 34, -36, 38, -44);
    cairo_stroke(cr);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, -36, 20, 14, 3); }, {Grey, 4, false, false});
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, -4, 8, 38); }, {base, kLine, true, true, 0.3, 0.3});
    DrawSparkle(cr, 40, -44, 14, 1.0);
    cairo_new_path(cr);
    StarPath(cr, 40, -44, 9, 4, 6);
    SetColour(cr, Orange);
    cairo_fill(cr);
}

void ColourBall(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 42); }, {Hex(0x6b3f2a), kLine, true, false});
    const Colour sprinkles[] = {Red, Yellow, Green, Sky, Purple, Pink, Orange};
    cairo_set_line_width(cr, 6);
    for (int i = 0; i < 18; ++i) {
        // Steps of 2.4 radians, close to the golden angle, keep neighbours from lining up in
        // spokes. The remainder spreads the radii over 8 to 35 without chance: i = 1, 2, 3 give
        // 17, 26, 35. With 4 units of half length the sprinkles stay inside the ball's 42.
        const double angle = i * 2.4;
        const double radius = 8 + (i * 37 % 28);
        const double x = radius * std::cos(angle);
        const double y = radius * std::sin(angle);
        SetColour(cr, sprinkles[i % 7]);
        cairo_move_to(cr, x - 4 * std::cos(angle * 3), y - 4 * std::sin(angle * 3));
        cairo_line_to(cr, x + 4 * std::cos(angle * 3), y + 4 * std::sin(angle * 3));
        cairo_stroke(cr);
    }
    DrawGloss(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 42); }, 0.45);
}

void ShuffleArrows(cairo_t* cr) {
    auto arrow = [](cairo_t* c, double turn, Colour colour) {
        cairo_save(c);
        cairo_rotate(c, turn);
        DrawShape(c, [](cairo_t* p) {
            cairo_new_sub_path(p);
            // The outer arc runs from 189 to 333 degrees, cairo joins it to the inner arc, and
            // that runs back to close a 16-unit band. The triangle adds the head near the
            // 333-degree end.
            cairo_arc(p, 0, 0, 40, kPi * 1.05, kPi * 1.85);
            cairo_arc_negative(p, 0, 0, 24, kPi * 1.85, kPi * 1.05);
            cairo_close_path(p);
            PolygonPath(p, {{18, -46}, {48, -26}, {16, -12}});
        }, {colour, kLine});
        cairo_restore(c);
    };
    arrow(cr, 0.0, Green);
    arrow(cr, kPi, Sky);
}

void Shield(cairo_t* cr) {
    auto path = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, -44);
        cairo_curve_to(c, 16, -34, 30, -32, 40, -32);
        cairo_curve_to(c, 40, 4, 30, 30, 0, 46);
        cairo_curve_to(c, -30, 30, -40, 4, -40, -32);
        cairo_curve_to(c, -30, -32, -16, -34, 0, -44);
        cairo_close_path(c);
    };
    DrawShape(cr, path, {Blue, kLine});
    DrawShape(cr, [](cairo_t* c) { StarPath(c, 0, 0, 22, 10, 5); }, {Yellow, 4, false, false});
}

void Ball(cairo_t* cr, Colour base) {
    cairo_new_path(cr);
    CirclePath(cr, 0, 0, 40);
    // The highlight centre lies 19.8 units from the middle, so the far rim is 59.8 away and a
    // radius of 60 just reaches the dark colour there.
    FillRadial(cr, -14, -14, 60, Lighter(base, 0.75), Darker(base, 0.2));
    StrokeKeep(cr, OutlineOf(base), kLine);
    cairo_new_path(cr);
    EllipsePath(cr, -14, -18, 12, 8);
    SetColour(cr, WithAlpha(White, 0.85));
    cairo_fill(cr);
}

void FireBall(cairo_t* cr) {
    auto flame = [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -30, 20);
        cairo_curve_to(c, -44, -6, -26, -26, -20, -46);
        cairo_curve_to(c, -8, -28, 0, -40, 8, -48);
        cairo_curve_to(c, 14, -30, 30, -32, 34, -44);
        cairo_curve_to(c, 46, -16, 42, 10, 30, 24);
        cairo_close_path(c);
    };
    DrawShape(cr, flame, {Orange, kLine, true, false});
    cairo_save(cr);
    cairo_translate(cr, 0, 6);
    cairo_scale(cr, 0.6, 0.6);
    DrawShape(cr, flame, {Yellow, 0, false, false});
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, 16);
    cairo_scale(cr, 0.65, 0.65);
    Ball(cr, Red);
    cairo_restore(cr);
}

void Lightning(cairo_t* cr, Colour base) {
    DrawShape(cr, [](cairo_t* c) {
        RoundedPolygonPath(c, {{10, -48}, {-30, 6}, {-4, 6}, {-14, 48}, {32, -10}, {6, -10}}, 3);
    }, {base, kLine});
}

void Bulb(cairo_t* cr) {
    cairo_set_line_width(cr, 6);
    SetColour(cr, WithAlpha(Yellow, 0.9));
    for (int i = 0; i < 7; ++i) {
        const double angle = kPi + i * kPi / 6;
        cairo_move_to(cr, 40 * std::cos(angle), -6 + 40 * std::sin(angle));
        cairo_line_to(cr, 50 * std::cos(angle), -6 + 50 * std::sin(angle));
    }
    cairo_stroke(cr);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -15, 20, 30, 24, 6); }, {Grey, kLine});
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        // Sweeps from 144 over the top to 396 degrees, leaving a gap at the bottom where the lines
        // form the neck. Drawn after the socket, it overlaps the socket's top edge.
        cairo_arc(c, 0, -8, 30, kPi * 0.8, kPi * 2.2);
        cairo_line_to(c, 14, 22);
        cairo_line_to(c, -14, 22);
        cairo_close_path(c);
    }, {Yellow, kLine});
    DrawSparkle(cr, -10, -18, 9);
}

void Badge(cairo_t* cr, const char* text, Colour base) {
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 44); }, {base, kLine});
    TextStyle style;
    style.size = 44;
    style.outlineWidth = 8;
    style.outline = OutlineOf(base);
    DrawText(cr, text, 0, 2, style, 72);
}

}  // namespace motif
}  // namespace artgen
