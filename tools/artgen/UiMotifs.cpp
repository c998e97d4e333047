/*
 * Draws interface glyphs and a few coloured marks as vector shapes around the origin, within about
 * 50 units each way, leaving placement and size to the caller. Closed shapes go through DrawShape
 * or DrawBlob, while open lines are a wide dark stroke under a narrower light one on the same
 * path. Parts are painted back to front, so the order of calls decides what covers what. Helpers
 * that keep the path are followed by cairo_new_path, or the old path would join the next shape.
 */
#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/TextPainter.h"

#include <cmath>
#include <numbers>

namespace artgen::motif {
namespace {

using namespace palette;

constexpr double kPi = std::numbers::pi;
constexpr double kLine = 6.0;
// The gradient gets no lighter top because white cannot go lighter; the slight darkening at the
// bottom gives the glyph its depth.
const ShapeStyle kGlyph{White, kLine, true, false, 0.0, 0.08};

void Glyph(cairo_t* cr, const PathFn& path) { DrawShape(cr, path, kGlyph); }

void Bar(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Colour colour = White) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    StrokeKeep(cr, WithAlpha(Ink, 0.28), width + kLine * 2);
    // The line is traced again 2 units higher, which leaves the shadow showing more below than
    // above.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0 - 2);
    cairo_line_to(cr, x1, y1 - 2);
    StrokeKeep(cr, OutlineOf(colour), width + kLine * 1.2);
    StrokeKeep(cr, colour, width);
    cairo_new_path(cr);
}

}  // namespace

void User(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) {
        // Starting a fresh sub-path stops the arc from being joined to an earlier point. From pi
        // to 2 pi it passes over the top, since y points down, and closing it draws the flat base
        // of the shoulders.
        cairo_new_sub_path(c);
        cairo_arc(c, 0, 44, 40, kPi, 2 * kPi);
        cairo_close_path(c);
    });
    Glyph(cr, [](cairo_t* c) { CirclePath(c, 0, -14, 22); });
}

void Gear(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) {
        std::vector<Point> teeth;
        for (int i = 0; i < 32; ++i) {
            const double angle = i * kPi / 16;
            // Points come in pairs of equal radius, 44, 44, 32, 32 and so on, so 32 points make 8
            // teeth with flat tops and flat gaps.
            const double r = (i / 2) % 2 == 0 ? 44 : 32;
            teeth.push_back({r * std::cos(angle + kPi / 16), r * std::sin(angle + kPi / 16)});
        }
        RoundedPolygonPath(c, teeth, 3);
    });
    cairo_new_path(cr);
    // The hub is painted in a dark colour rather than cut out, so the background does not show
    // through it.
    CirclePath(cr, 0, 0, 13);
    SetColour(cr, OutlineOf(Grey));
    cairo_fill(cr);
}

void Feedback(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) {
        RoundedRectPath(c, -42, -36, 84, 62, 16);
        PolygonPath(c, {{-20, 20}, {-28, 44}, {4, 22}});
    });
    SetColour(cr, OutlineOf(Grey));
    for (int i = -1; i <= 1; ++i) {
        CirclePath(cr, i * 20, -6, 6);
        cairo_fill(cr);
    }
}

void Share(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 26, -28);
    cairo_line_to(cr, -24, 0);
    cairo_line_to(cr, 26, 28);
    StrokeKeep(cr, OutlineOf(Grey), 16);
    StrokeKeep(cr, White, 7);
    cairo_new_path(cr);
    // The discs sit on the same three points as the line and are drawn after it, which hides its
    // corner and its ends.
    for (auto [x, y] : {std::pair{26.0, -28.0}, {-24.0, 0.0}, {26.0, 28.0}})
        Glyph(cr, [x, y](cairo_t* c) { CirclePath(c, x, y, 15); });
}

void Bag(cairo_t* cr) {
    cairo_new_path(cr);
    // The handle's ends stop at y = -20, below the body's top edge at -24, so the body drawn next
    // covers them.
    cairo_arc(cr, 0, -20, 18, kPi, 2 * kPi);
    StrokeKeep(cr, OutlineOf(Grey), 16);
    StrokeKeep(cr, White, 7);
    cairo_new_path(cr);
    Glyph(cr, [](cairo_t* c) { RoundedRectPath(c, -40, -24, 80, 68, 18); });
    cairo_new_path(cr);
    RoundedRectPath(cr, -22, 0, 44, 24, 8);
    StrokeKeep(cr, OutlineOf(Grey), 5);
    cairo_new_path(cr);
}

void Menu(cairo_t* cr) {
    for (int i = -1; i <= 1; ++i) Bar(cr, -30, i * 24, 30, i * 24, 12);
}

void Note(cairo_t* cr) {
    Bar(cr, 18, 26, 18, -40, 8);
    Bar(cr, 18, -40, 40, -28, 8);
    // The note head comes last because it hides the foot of the stem at (18, 26).
    Glyph(cr, [](cairo_t* c) { EllipsePath(c, 2, 30, 20, 15); });
}

void Speaker(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) { RoundedPolygonPath(c, {{-40, -16}, {-20, -16}, {6, -40}, {6, 40}, {-20, 16}, {-40, 16}}, 5); });
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        // The two waves have radii 20 and 36 and span 45 degrees above and below the axis. Their
        // centre lies on the cone's front edge at x = 6.
        cairo_arc(cr, 6, 0, 20 + i * 16, -kPi / 4, kPi / 4);
        StrokeKeep(cr, OutlineOf(Grey), 14);
        StrokeKeep(cr, White, 6);
        cairo_new_path(cr);
    }
}

void Vibrate(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) { RoundedRectPath(c, -20, -40, 40, 80, 10); });
    cairo_new_path(cr);
    RoundedRectPath(cr, -12, -30, 24, 50, 4);
    SetColour(cr, Sky);
    cairo_fill(cr);
    // The sign mirrors one zigzag to both sides of the phone.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, side * 32, -20);
        cairo_line_to(cr, side * 42, -8);
        cairo_line_to(cr, side * 32, 4);
        cairo_line_to(cr, side * 42, 16);
        StrokeKeep(cr, OutlineOf(Grey), 12);
        StrokeKeep(cr, White, 5);
        cairo_new_path(cr);
    }
}

void Mic(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 28, 0, kPi);
    // The move begins a separate sub-path, so the stem is not tied to the arc's end, yet cradle
    // and stem are stroked together and their outlines merge.
    cairo_move_to(cr, 0, 28);
    cairo_line_to(cr, 0, 42);
    StrokeKeep(cr, OutlineOf(Grey), 14);
    StrokeKeep(cr, White, 6);
    cairo_new_path(cr);
    Glyph(cr, [](cairo_t* c) { RoundedRectPath(c, -16, -44, 32, 62, 16); });
}

void Door(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) { RoundedRectPath(c, -30, -42, 52, 86, 8); });
    cairo_new_path(cr);
    CirclePath(cr, 10, 2, 5);
    SetColour(cr, OutlineOf(Grey));
    cairo_fill(cr);
    // The bar runs from x = 14 past the door's right edge at 22, which reads as leaving.
    Bar(cr, 14, 0, 40, 0, 8, Yellow);
}

void Trophy(cairo_t* cr) {
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // The right handle sweeps from -90 to 90 degrees and the left from 90 to 270. Both pairs
        // rise, as cairo_arc needs to take the outer half circle.
        cairo_arc(cr, side * 30, -18, 12, side > 0 ? -kPi / 2 : kPi / 2, side > 0 ? kPi / 2 : 3 * kPi / 2);
        StrokeKeep(cr, OutlineOf(Gold), 12);
        StrokeKeep(cr, Gold, 5);
        cairo_new_path(cr);
    }
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -24, 30, 48, 14, 4); }, {Brown, 5});
    // The stem overlaps the base by 2 units and reaches up behind the cup, which is drawn
    // afterwards and hides its top.
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -7, 6, 14, 26, 3); }, {Gold, 5, false, false});
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -32, -36);
        cairo_line_to(c, 32, -36);
        cairo_curve_to(c, 32, 0, 18, 12, 0, 12);
        cairo_curve_to(c, -18, 12, -32, 0, -32, -36);
        cairo_close_path(c);
    }, {Gold, 5});
    DrawShape(cr, [](cairo_t* c) { StarPath(c, 0, -14, 12, 5, 5); }, {Lighter(Yellow, 0.3), 3, false, false});
}

void Shop(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) { RoundedRectPath(c, -36, -10, 72, 50, 6); });
    DrawShape(cr, [](cairo_t* c) { RoundedPolygonPath(c, {{-44, -10}, {-34, -40}, {34, -40}, {44, -10}}, 5); },
              {Red, kLine});
    cairo_new_path(cr);
    cairo_set_line_width(cr, 4);
    SetColour(cr, White);
    // The stripes lean outward with the awning, from x = 18 at the top to 22 at the bottom on the
    // right, and share one stroke.
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, i * 18, -38);
        cairo_line_to(cr, i * 22, -12);
    }
    cairo_stroke(cr);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -12, 10, 24, 30, 4); }, {Sky, 4, false, false});
}

void Gamepad(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) {
        RoundedRectPath(c, -44, -24, 88, 52, 24);
    });
    Bar(cr, -28, 2, -12, 2, 6, Sky);
    Bar(cr, -20, -6, -20, 10, 6, Sky);
    cairo_new_path(cr);
    CirclePath(cr, 18, -4, 6);
    SetColour(cr, Red);
    cairo_fill(cr);
    CirclePath(cr, 30, 8, 6);
    SetColour(cr, Green);
    cairo_fill(cr);
}

void Clock(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 42); });
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -26);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, 18, 10);
    StrokeKeep(cr, OutlineOf(Grey), 7);
    cairo_new_path(cr);
}

void Pencil(cairo_t* cr) {
    cairo_save(cr);
    // The pencil is laid out upright with its point down; the turn of 45 degrees carries the point
    // to the lower left. The save and restore keep that turn from reaching later drawing.
    cairo_rotate(cr, kPi / 4);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -12, -44, 24, 64, 4); }, {Yellow, 5});
    DrawShape(cr, [](cairo_t* c) { PolygonPath(c, {{-12, 20}, {12, 20}, {0, 44}}); }, {Cream, 5, false, false});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -12, -50, 24, 12, 4); }, {Pink, 5, false, false});
    cairo_restore(cr);
}

void Copy(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) { RoundedRectPath(c, -34, -40, 52, 62, 8); });
    // The front sheet is 16 right of and 18 below the back one and covers most of it.
    Glyph(cr, [](cairo_t* c) { RoundedRectPath(c, -18, -22, 52, 62, 8); });
}

void Tick(cairo_t* cr, Colour base) {
    DrawShape(cr, [](cairo_t* c) {
        RoundedPolygonPath(c, {{-42, 0}, {-28, -14}, {-10, 4}, {30, -36}, {44, -22}, {-10, 32}}, 4);
    }, {base, kLine});
}

void Cross(cairo_t* cr, Colour base) {
    cairo_save(cr);
    cairo_rotate(cr, kPi / 4);
    // A plus turned by 45 degrees. The bars overlap, so DrawBlob is used to keep outlines from
    // crossing in the middle.
    DrawBlob(cr, [](cairo_t* c) {
        RoundedRectPath(c, -9, -38, 18, 76, 7);
        RoundedRectPath(c, -38, -9, 76, 18, 7);
    }, {base, kLine / 2, true, false});
    cairo_restore(cr);
}

void ArrowLeft(cairo_t* cr) {
    Glyph(cr, [](cairo_t* c) {
        RoundedPolygonPath(c, {{-40, 0}, {-4, -34}, {-4, -14}, {36, -14}, {36, 14}, {-4, 14}, {-4, 34}}, 5);
    });
}

void PauseBars(cairo_t* cr) {
    // Bars 18 wide centred on -16 and 16 leave a gap of 14.
    for (double x : {-16.0, 16.0}) Glyph(cr, [x](cairo_t* c) { RoundedRectPath(c, x - 9, -30, 18, 60, 6); });
}

void Plus(cairo_t* cr) {
    DrawBlob(cr, [](cairo_t* c) {
        RoundedRectPath(c, -10, -36, 20, 72, 8);
        RoundedRectPath(c, -36, -10, 72, 20, 8);
    }, {White, 3, true, false});
}

void Question(cairo_t* cr) {
    TextStyle style;
    style.size = 80;
    style.outlineWidth = 12;
    style.outline = OutlineOf(Grey);
    DrawText(cr, "?", 0, 0, style);
}

void Pointer(cairo_t* cr) {
    // A pointing hand, finger up, as the tutorial's tap marker.
    DrawBlob(cr, [](cairo_t* c) {
        RoundedRectPath(c, -10, -46, 20, 60, 10);
        RoundedRectPath(c, -30, -6, 62, 52, 18);
        RoundedRectPath(c, 8, -16, 18, 34, 9);
        RoundedRectPath(c, 22, -10, 16, 32, 8);
        RoundedRectPath(c, -38, 0, 20, 30, 10);
    }, {White, 4, true, false});
    cairo_new_path(cr);
    RoundedRectPath(cr, -4, -40, 8, 12, 4);
    SetColour(cr, WithAlpha(Pink, 0.7));
    cairo_fill(cr);
}

void Pin(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        // The arc covers about 245 degrees over the top, from 148 to 392. The open part at the
        // bottom is closed by straight lines to the tip at (0, 46).
        cairo_arc(c, 0, -12, 36, kPi * 0.82, kPi * 2.18);
        cairo_line_to(c, 0, 46);
        cairo_close_path(c);
    }, {Red, kLine});
    cairo_new_path(cr);
    CirclePath(cr, 0, -12, 16);
    SetColour(cr, White);
    cairo_fill(cr);
}

}  // namespace artgen::motif
