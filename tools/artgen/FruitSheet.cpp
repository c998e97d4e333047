// Link-up tiles: one tile per fruit kind 1 to 10, the blank marker, the
// selection glow and the link line.

#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"

#include <fmt/format.h>

namespace artgen {
namespace {

using namespace palette;

constexpr int kTile = 120;  // tiles are about 110 units on the board

void TileBase(cairo_t* cr) {
    // A thick block: darker lip at the bottom, cream face on top.
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, 10, 108, 104, 20); }, {Hex(0x62b7e8), 5, true, false});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, 6, 108, 96, 20); }, {Hex(0xfffaf0), 5, false, true, 0.2, 0.06});
}

ArtCanvas FruitTile(int kind) {
    ArtCanvas canvas(kTile, kTile);
    cairo_t* cr = canvas.Context();
    TileBase(cr);
    MotifScope scope(cr, 60, 54, 80);
    motif::Fruit(cr, kind);
    return canvas;
}

ArtCanvas SelectGlow() {
    ArtCanvas canvas(kTile, kTile);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    RoundedRectPath(cr, 6, 6, 108, 108, 20);
    StrokeKeep(cr, WithAlpha(Yellow, 0.4), 12);
    StrokeKeep(cr, Lighter(Yellow, 0.2), 5);
    return canvas;
}

// A soft bright strip that tiles along its length.
ArtCanvas LinkLine() {
    ArtCanvas canvas(64, 24);
    cairo_t* cr = canvas.Context();
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, 24);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, 1, 0.85, 0.3, 0.0);
    cairo_pattern_add_color_stop_rgba(gradient, 0.3, 1, 0.85, 0.3, 0.8);
    cairo_pattern_add_color_stop_rgba(gradient, 0.5, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(gradient, 0.7, 1, 0.85, 0.3, 0.8);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, 1, 0.85, 0.3, 0.0);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    return canvas;
}

}  // namespace

void BuildFruitSheet(AssetWriter& out) {
    SpriteAtlas atlas("SpeedLinkup/SpriteAtlas/FruitPacker");
    // Kind 0 is the blank marker "a_blank": an empty, untouchable cell.
    atlas.Add("fruit_0", ArtCanvas(4, 4));
    for (int kind = 1; kind <= motif::kFruitKinds; ++kind) atlas.Add(fmt::format("fruit_{}", kind), FruitTile(kind));
    atlas.Add("fruit_select", SelectGlow());
    atlas.Add("fruit_link_line", LinkLine());
    atlas.Write(out);
}

}  // namespace artgen
