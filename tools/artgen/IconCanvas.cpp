/*
 * Centres a motif on a new square canvas; size 128 with fill 0.84 scales its units by 1.0752.
 */
#include "tools/artgen/IconCanvas.h"

#include "tools/artgen/Motifs.h"

namespace artgen {

ArtCanvas IconCanvas(int size, const std::function<void(cairo_t*)>& motif, double fill) {
    ArtCanvas canvas(size, size);
    MotifScope scope(canvas.Context(), size / 2.0, size / 2.0, size * fill);
    motif(canvas.Context());
    return canvas;
}

}  // namespace artgen
