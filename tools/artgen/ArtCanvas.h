/*
 * Owns one cairo surface and its context; the accessors lend raw pointers that stay valid only
 * while some canvas owns them, and the unique_ptr members allow moving but not copying.
 */
#pragma once
// One transparent ARGB picture with its drawing context.

#include <cairo.h>

#include <memory>

namespace artgen {

class ArtCanvas {
public:
    ArtCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Context() const { return context_.get(); }
    cairo_surface_t* Surface() const { return surface_.get(); }

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };

    int width_;
    int height_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    // Declared after the surface so that it is destroyed first.
    std::unique_ptr<cairo_t, ContextDeleter> context_;
};

}  // namespace artgen
