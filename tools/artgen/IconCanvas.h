#pragma once
// A square canvas with one motif drawn in its middle.

#include "tools/artgen/ArtCanvas.h"

#include <cairo.h>

#include <functional>

namespace artgen {

// fill: how much of the canvas the 100-unit motif box covers (margin for
// outline and shadow).
ArtCanvas IconCanvas(int size, const std::function<void(cairo_t*)>& motif, double fill = 0.84);

}  // namespace artgen
