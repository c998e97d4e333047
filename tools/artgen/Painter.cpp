/*
 * Adds figures to the cairo path and paints them. The path helpers append without clearing what is
 * there, and the fill and stroke helpers keep the path, so callers clear it themselves. DrawShape,
 * DrawBlob, DrawGloss and DrawSparkle start from an empty path, leave it empty and restore the
 * other drawing state. DrawShape and DrawBlob can call their path function several times, so it
 * must give the same figure on each call.
 */
#include "tools/artgen/Painter.h"

#include <cmath>
#include <numbers>

namespace artgen {

void SetColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Capped at half the shorter side, so opposite arcs cannot overlap: a height of 14 turns a
    // radius of 20 into 7.
    const double r = std::min(radius, std::min(w, h) / 2.0);
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void CirclePath(cairo_t* cr, double cx, double cy, double radius) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
}

// Scales a unit circle and restores the matrix before anyone strokes it, so the pen keeps an even
// width. Neither radius may be 0, which would make the matrix singular.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and steps by pi / points; five points give 36 degrees, with tips at
        // even i and inner corners at odd i.
        const double angle = -std::numbers::pi / 2 + turn + i * std::numbers::pi / points;
        const double r = i % 2 == 0 ? outer : inner;
        corners.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    // Slightly rounded tips read as friendlier than sharp ones.
    RoundedPolygonPath(cr, corners, outer * 0.08);
}

void HeartPath(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2.0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 0.35, cy + s * 0.62, cx - s * 1.02, cy + s * 0.2, cx - s * 1.0, cy - s * 0.32);
    cairo_curve_to(cr, cx - s * 0.98, cy - s * 0.92, cx - s * 0.2, cy - s * 1.02, cx, cy - s * 0.5);
    cairo_curve_to(cr, cx + s * 0.2, cy - s * 1.02, cx + s * 0.98, cy - s * 0.92, cx + s * 1.0, cy - s * 0.32);
    cairo_curve_to(cr, cx + s * 1.02, cy + s * 0.2, cx + s * 0.35, cy + s * 0.62, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, const std::vector<Point>& points) {
    if (points.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

void RoundedPolygonPath(cairo_t* cr, const std::vector<Point>& points, double radius) {
    const size_t n = points.size();
    if (n < 3) return;
    auto toward = [](Point from, Point to, double distance) {
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        // Stops at half the edge so the cuts of neighbouring corners cannot cross: radius 4 on an
        // edge of 6 gives 3. A zero-length edge yields the corner itself.
        const double t = length > 0 ? std::min(distance, length / 2) / length : 0;
        return Point{from.x + dx * t, from.y + dy * t};
    };
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        // Adding n first keeps the unsigned index from wrapping below zero at i = 0.
        const Point prev = points[(i + n - 1) % n];
        const Point corner = points[i];
        const Point next = points[(i + 1) % n];
        const Point in = toward(corner, prev, radius);
        const Point out = toward(corner, next, radius);
        if (i == 0)
            cairo_move_to(cr, in.x, in.y);
        else
            cairo_line_to(cr, in.x, in.y);
        // With both control points on the corner, the curve's midpoint lies three quarters of the
        // way towards it.
        cairo_curve_to(cr, corner.x, corner.y, corner.x, corner.y, out.x, out.y);
    }
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, Colour top, Colour bottom) {
    double x0, y0, x1, y1;
    // The gradient spans the current path's own height, so the path must be built before the call.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the source, so this releases only ours.
    cairo_pattern_destroy(gradient);
}

void FillRadial(cairo_t* cr, double cx, double cy, double radius, Colour inner, Colour outer) {
    cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(gradient, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
}

void StrokeKeep(cairo_t* cr, Colour c, double width) {
    SetColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

Colour OutlineOf(Colour base) { return Mix(Darker(base, 0.45), palette::Ink, 0.35); }

void DrawGloss(cairo_t* cr, const PathFn& path, double strength) {
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    double x0, y0, x1, y1;
    // Measured before the clip, because cairo_clip consumes the path.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_clip(cr);
    const double w = x1 - x0;
    const double h = y1 - y0;
    cairo_new_path(cr);
    // Covers from 0.06 h above the top, cut off by the clip, down to 0.46 h, exactly where the
    // gradient reaches zero alpha.
    EllipsePath(cr, x0 + w * 0.5, y0 + h * 0.2, w * 0.42, h * 0.26);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y0 + h * 0.46);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_restore(cr);
}

// Paints shadow, fill, gloss and outline in that order, running path anew for each.
void DrawShape(cairo_t* cr, const PathFn& path, const ShapeStyle& style) {
    cairo_save(cr);
    if (style.shadow) {
        // An outline of 5 drops the shadow 4.5; thin or absent outlines still get 2.
        const double drop = std::max(2.0, style.outline * 0.9);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, drop);
        path(cr);
        cairo_restore(cr);
        SetColour(cr, WithAlpha(palette::Ink, 0.28 * style.base.a));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    path(cr);
    FillVertical(cr, Lighter(style.base, style.light), Darker(style.base, style.dark));
    cairo_new_path(cr);
    if (style.gloss) DrawGloss(cr, path);
    if (style.outline > 0) {
        path(cr);
        StrokeKeep(cr, OutlineOf(style.base), style.outline);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

// For figures made of overlapping parts. The double-width stroke goes under the fill, which covers
// its inner half and the lines between parts, leaving one outline of the set width outside.
void DrawBlob(cairo_t* cr, const PathFn& path, const ShapeStyle& style) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (style.shadow) {
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, std::max(2.0, style.outline * 0.9));
        path(cr);
        cairo_restore(cr);
        cairo_set_line_width(cr, style.outline * 2);
        SetColour(cr, WithAlpha(palette::Ink, 0.28 * style.base.a));
        cairo_fill_preserve(cr);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    path(cr);
    if (style.outline > 0) {
        SetColour(cr, OutlineOf(style.base));
        cairo_set_line_width(cr, style.outline * 2);
        cairo_stroke_preserve(cr);
    }
    FillVertical(cr, Lighter(style.base, style.light), Darker(style.base, style.dark));
    cairo_new_path(cr);
    if (style.gloss) DrawGloss(cr, path);
    cairo_restore(cr);
}

void DrawSparkle(cairo_t* cr, double cx, double cy, double size, double alpha) {
    cairo_save(cr);
    // Discards any path the caller has pending, since cairo_save does not keep it.
    cairo_new_path(cr);
    StarPath(cr, cx, cy, size, size * 0.22, 4);
    SetColour(cr, WithAlpha(palette::White, alpha));
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace artgen
