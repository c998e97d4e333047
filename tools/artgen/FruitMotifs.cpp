/*
 * Draws ten cartoon fruits as layered cairo shapes around the origin, in a space of roughly -48 to
 * 48 with y pointing down. The caller places and scales that space beforehand, and `Fruit` picks
 * the drawing by number. Each fruit paints from back to front, so the order of its calls decides
 * what covers what. Shared helpers add leaves and stems, and code that changes the transform or
 * the clip saves and restores the context around it.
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
constexpr Colour kStem = Hex(0x7a4a26);

// The leaf is modelled with its base at the origin and its tip to the right at (28, -6). Moving
// first, then turning and scaling, makes it pivot on its base at (x, y). A negative `turn` raises
// the tip, because y points down.
void LeafAt(cairo_t* cr, double x, double y, double turn, double size = 1.0) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_scale(cr, size, size);
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, 0);
        cairo_curve_to(c, 6, -12, 20, -14, 28, -6);
        cairo_curve_to(c, 20, 4, 8, 6, 0, 0);
        cairo_close_path(c);
    }, {kLeaf, 3.5, false, false});
    cairo_restore(cr);
}

void Stem(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    // Both control points lie at half height, one under each end, so the stem leaves its two ends
    // vertically and bends in between.
    cairo_curve_to(cr, x0, (y0 + y1) / 2, x1, (y0 + y1) / 2, x1, y1);
    // The darker stroke of 8 stays visible as an edge of 2 on both sides of the stroke of 4 above
    // it.
    StrokeKeep(cr, OutlineOf(kStem), 8);
    StrokeKeep(cr, kStem, 4);
    cairo_new_path(cr);
}

void Apple(cairo_t* cr) {
    // The stem comes before the body, so the apple's outline is painted over its lower end.
    Stem(cr, 0, -28, 4, -44);
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, -28);
        // The curves start and end in the dents at (0, -28) and (0, 38), while their control
        // points reach y -44 and 46. That pulls the lobes past the dents at top and bottom.
        cairo_curve_to(c, 20, -44, 48, -32, 44, 0);
        cairo_curve_to(c, 42, 30, 20, 46, 0, 38);
        cairo_curve_to(c, -20, 46, -42, 30, -44, 0);
        cairo_curve_to(c, -48, -32, -20, -44, 0, -28);
        cairo_close_path(c);
    }, {Hex(0xff3b4a), kLine});
    LeafAt(cr, 4, -36, -0.5);
    DrawSparkle(cr, -20, -14, 8);
}

void Tangerine(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 4, 42); }, {palette::Orange, kLine});
    // Set once for the five pores: cairo_fill clears the path but keeps the source colour.
    SetColour(cr, WithAlpha(Darker(palette::Orange, 0.25), 0.35));
    for (auto [x, y] : {std::pair{-16.0, 14.0}, {12.0, 22.0}, {20.0, -4.0}, {-4.0, 30.0}, {26.0, 18.0}}) {
        CirclePath(cr, x, y, 2.2);
        cairo_fill(cr);
    }
    LeafAt(cr, 0, -36, -0.3, 1.1);
    DrawSparkle(cr, -18, -12, 8);
}

void Banana(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, -40, -26);
        // The first curve is the outer belly and the second the shallower inner side. They start
        // and end at different points on the upper left, which gives the blunt end that the brown
        // cap sits on.
        cairo_curve_to(c, -36, 26, 20, 46, 46, 18);
        cairo_curve_to(c, 30, 24, -10, 18, -26, -30);
        cairo_close_path(c);
    }, {Yellow, kLine});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -44, -38, 12, 14, 3); }, {kStem, 3.5, false, false});
}

void Grapes(cairo_t* cr) {
    Stem(cr, 0, -30, 6, -46);
    const Colour grape = Hex(0x9b4dff);
    const std::pair<double, double> berries[] = {{-24, -18}, {0, -20}, {24, -18}, {-12, 2},  {12, 2},
                                                  {-24, 20},  {0, 22},  {24, 20},  {-10, 38}, {10, 38}};
    for (auto [x, y] : berries) {
        // Each berry is a shape of its own, so its line stays visible where it overlaps a
        // neighbour: in the top row the centres are 24 apart and the radius is 14. The list runs
        // from top to bottom, so lower berries lie in front.
        DrawShape(cr, [x, y](cairo_t* c) { CirclePath(c, x, y, 14); }, {grape, 4, false, false});
        DrawSparkle(cr, x - 5, y - 5, 4);
    }
    LeafAt(cr, 4, -34, -0.2, 1.0);
}

void Strawberry(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, 46);
        cairo_curve_to(c, -30, 34, -46, 0, -38, -18);
        cairo_curve_to(c, -30, -34, 30, -34, 38, -18);
        cairo_curve_to(c, 46, 0, 30, 34, 0, 46);
        cairo_close_path(c);
    }, {Hex(0xff3355), kLine});
    SetColour(cr, Hex(0xffe27a));
    for (auto [x, y] : {std::pair{-18.0, -6.0}, {0.0, -10.0}, {18.0, -6.0}, {-10.0, 12.0}, {10.0, 12.0}, {0.0, 28.0},
                        {-24.0, 8.0}, {24.0, 8.0}}) {
        EllipsePath(cr, x, y, 2.5, 3.5);
        cairo_fill(cr);
    }
    // The leafy star goes on last, over the top edge of the berry.
    DrawShape(cr, [](cairo_t* c) { StarPath(c, 0, -30, 24, 9, 5, kPi / 5); }, {kLeaf, 3.5, false, false});
}

void Cherry(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, -18, 14);
    cairo_curve_to(cr, -12, -16, 4, -30, 10, -40);
    // Both stalks share one path, so the outline stroke is finished for the pair before the green
    // goes on. Stroked one after the other, the second outline would cut across the first stalk
    // where they meet at (10, -40).
    cairo_move_to(cr, 20, 18);
    cairo_curve_to(cr, 18, -8, 12, -26, 10, -40);
    StrokeKeep(cr, OutlineOf(kLeaf), 8);
    StrokeKeep(cr, kLeaf, 4);
    cairo_new_path(cr);
    for (auto [x, y] : {std::pair{-18.0, 24.0}, {20.0, 28.0}}) {
        // Drawn after the stalks to cover their lower ends, which lie 10 inside each cherry.
        DrawShape(cr, [x, y](cairo_t* c) { CirclePath(c, x, y, 20); }, {Hex(0xe8203a), kLine});
        DrawSparkle(cr, x - 8, y - 8, 6);
    }
    LeafAt(cr, 10, -40, 0.2, 1.0);
}

void Watermelon(cairo_t* cr) {
    // The half discs share the flat edge at y -14 and differ just in radius. Radii 48, 40 and 35
    // leave a green band of 8 and a white band of 5 along the curve and none along the cut.
    auto slice = [](cairo_t* c, double radius) {
        cairo_new_sub_path(c);
        cairo_arc(c, 0, -14, radius, 0, kPi);
        cairo_close_path(c);
    };
    DrawShape(cr, [&](cairo_t* c) { slice(c, 48); }, {Hex(0x3fae49), kLine, true, false});
    DrawShape(cr, [&](cairo_t* c) { slice(c, 40); }, {Hex(0xffffff), 0, false, false});
    DrawShape(cr, [&](cairo_t* c) { slice(c, 35); }, {Hex(0xff4d5e), 0, false, true});
    SetColour(cr, Ink);
    for (auto [x, y] : {std::pair{-16.0, 0.0}, {0.0, 6.0}, {16.0, 0.0}, {-6.0, 14.0}, {8.0, 14.0}}) {
        EllipsePath(cr, x, y - 4, 2.8, 4);
        cairo_fill(cr);
    }
}

void Pear(cairo_t* cr) {
    Stem(cr, 0, -32, 6, -46);
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, -34);
        cairo_curve_to(c, 16, -34, 18, -12, 26, 0);
        cairo_curve_to(c, 44, 24, 30, 46, 0, 46);
        cairo_curve_to(c, -30, 46, -44, 24, -26, 0);
        cairo_curve_to(c, -18, -12, -16, -34, 0, -34);
        cairo_close_path(c);
    }, {Hex(0xb5e04a), kLine});
    LeafAt(cr, 6, -40, -0.4);
    DrawSparkle(cr, -12, 8, 7);
}

void Peach(cairo_t* cr) {
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, 0, -30);
        cairo_curve_to(c, 28, -46, 50, -12, 40, 14);
        cairo_curve_to(c, 30, 40, 10, 44, 0, 44);
        cairo_curve_to(c, -10, 44, -30, 40, -40, 14);
        cairo_curve_to(c, -50, -12, -28, -46, 0, -30);
        cairo_close_path(c);
    }, {Hex(0xffa0a8), kLine});
    // The crease is drawn over the finished body and is slightly transparent, so the peach colour
    // shows through.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -28);
    cairo_curve_to(cr, 10, -6, 8, 20, 2, 40);
    StrokeKeep(cr, WithAlpha(Hex(0xe0607a), 0.8), 3.5);
    cairo_new_path(cr);
    LeafAt(cr, 0, -30, -0.7, 1.1);
    DrawSparkle(cr, -20, -10, 7);
}

void Pineapple(cairo_t* cr) {
    // A turn of -pi / 2 points a leaf straight up, and steps of 0.38 fan five of them out to 0.76
    // radians on either side. They come first so that the body overlaps their common base at its
    // top edge, y -20.
    for (int i = -2; i <= 2; ++i) LeafAt(cr, 0, -20, -kPi / 2 + i * 0.38, 1.2);
    // Kept as a value because the same ellipse is needed twice, for the shape and for the clip
    // below.
    const PathFn body = [](cairo_t* c) { EllipsePath(c, 0, 14, 30, 34); };
    DrawShape(cr, body, {Hex(0xffc53a), kLine});
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    // A clip can be narrowed but not widened again, so the save above and the restore below keep
    // it from cutting off later drawing.
    cairo_clip(cr);
    cairo_set_line_width(cr, 3);
    SetColour(cr, WithAlpha(Hex(0xb8741a), 0.7));
    // The diagonals run past the body on purpose and the clip trims them. They gather in one path
    // and are stroked once, so the half-transparent crossings do not turn darker.
    for (int i = -4; i <= 4; ++i) {
        cairo_move_to(cr, i * 14 - 40, -20);
        cairo_line_to(cr, i * 14 + 40, 50);
        cairo_move_to(cr, i * 14 + 40, -20);
        cairo_line_to(cr, i * 14 - 40, 50);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void Fruit(cairo_t* cr, int kind) {
    switch (kind) {
    case 1: Apple(cr); break;
    case 2: Tangerine(cr); break;
    case 3: Banana(cr); break;
    case 4: Grapes(cr); break;
    case 5: Strawberry(cr); break;
    case 6: Cherry(cr); break;
    case 7: Watermelon(cr); break;
    case 8: Pear(cr); break;
    case 9: Peach(cr); break;
    // Takes kind 10 and also any number outside 1 to 9, so an unknown kind still draws a fruit.
    default: Pineapple(cr); break;
    }
}

}  // namespace artgen::motif
