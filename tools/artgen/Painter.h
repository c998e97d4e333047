#pragma once
// Path and fill helpers that give every sprite the same look: a soft drop
// shadow, a top-lit gradient, a glossy highlight and a dark rounded outline.

#include "tools/artgen/Colour.h"

#include <cairo.h>

#include <functional>
#include <vector>

namespace artgen {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

using PathFn = std::function<void(cairo_t*)>;

void SetColour(cairo_t* cr, Colour c);

// Paths (new sub-paths; nothing is drawn).
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void CirclePath(cairo_t* cr, double cx, double cy, double radius);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0.0);
void HeartPath(cairo_t* cr, double cx, double cy, double size);
void PolygonPath(cairo_t* cr, const std::vector<Point>& points);
void RoundedPolygonPath(cairo_t* cr, const std::vector<Point>& points, double radius);

// Fills of the current path; the path is kept.
void FillVertical(cairo_t* cr, Colour top, Colour bottom);
void FillRadial(cairo_t* cr, double cx, double cy, double radius, Colour inner, Colour outer);
void StrokeKeep(cairo_t* cr, Colour c, double width);

struct ShapeStyle {
    Colour base;
    double outline = 4.0;  // 0 draws no outline
    bool shadow = true;
    bool gloss = true;
    double light = 0.35;  // how much lighter the top of the gradient is
    double dark = 0.18;   // how much darker the bottom is
};

// The house style: shadow, gradient, gloss and outline of one closed path.
void DrawShape(cairo_t* cr, const PathFn& path, const ShapeStyle& style);

// Like DrawShape for paths made of overlapping parts (clouds, cream): the
// outline goes under the fill, so only the outer edge of the union shows.
void DrawBlob(cairo_t* cr, const PathFn& path, const ShapeStyle& style);

// Outline colour of a base colour (darker, pulled toward the ink colour).
Colour OutlineOf(Colour base);

// A glossy highlight over the upper part of the path (clipped to it).
void DrawGloss(cairo_t* cr, const PathFn& path, double strength = 0.55);

// A small white sparkle, for shine on gems and stars.
void DrawSparkle(cairo_t* cr, double cx, double cy, double size, double alpha = 0.9);

}  // namespace artgen
