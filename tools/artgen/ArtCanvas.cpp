/*
 * Allocates the surface, then a context on it whose strokes get round joins and caps.
 */
#include "tools/artgen/ArtCanvas.h"

#include <stdexcept>

namespace artgen {

ArtCanvas::ArtCanvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    // Cairo reports failure through the status of a non-null error surface.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a picture of that size");
    context_.reset(cairo_create(surface_.get()));
    cairo_set_line_join(context_.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(context_.get(), CAIRO_LINE_CAP_ROUND);
}

}  // namespace artgen
