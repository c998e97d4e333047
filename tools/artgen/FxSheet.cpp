// Particle and effect textures: white or lightly coloured so particle
// systems can tint them.

#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"

#include <cmath>
#include <numbers>

namespace artgen {
namespace {

using namespace palette;

constexpr double kPi = std::numbers::pi;

// The colour stays white and only the alpha falls. `hardness` is the share of the radius, 0 to 1,
// at which alpha is still 0.85: size 96 with 0.15 reaches it 7.2 pixels out of 48 and fades
// slowly, while size 32 with 0.7 reaches it at 11.2 of 16 and looks like a disc.
ArtCanvas Soft(int size, double hardness) {
    ArtCanvas canvas(size, size);
    cairo_t* cr = canvas.Context();
    const double c = size / 2.0;
    cairo_pattern_t* gradient = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(gradient, hardness, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(gradient, 1, 1, 1, 1, 0);
    cairo_set_source(cr, gradient);
    // Paints the whole canvas. Beyond the outer circle cairo extends the last stop, alpha 0, so
    // the corners stay clear.
    cairo_paint(cr);
    // The context holds its own reference after cairo_set_source, so this releases just the one
    // taken at creation.
    cairo_pattern_destroy(gradient);
    return canvas;
}

ArtCanvas Spark() {
    ArtCanvas canvas(48, 48);
    cairo_t* cr = canvas.Context();
    CirclePath(cr, 24, 24, 22);
    // The halo reaches alpha 0 exactly at the circle's radius, so it shows no rim behind the
    // sparkle.
    FillRadial(cr, 24, 24, 22, WithAlpha(White, 0.6), WithAlpha(White, 0.0));
    cairo_new_path(cr);
    DrawSparkle(cr, 24, 24, 22, 1.0);
    return canvas;
}

ArtCanvas StarParticle() {
    ArtCanvas canvas(48, 48);
    cairo_t* cr = canvas.Context();
    StarPath(cr, 24, 25, 22, 10, 5);
    SetColour(cr, White);
    cairo_fill(cr);
    return canvas;
}

ArtCanvas Ring() {
    ArtCanvas canvas(96, 96);
    cairo_t* cr = canvas.Context();
    CirclePath(cr, 48, 48, 40);
    // A width of 8 on radius 40 covers radii 36 to 44 and leaves 4 pixels free inside the canvas.
    cairo_set_line_width(cr, 8);
    SetColour(cr, WithAlpha(White, 0.9));
    cairo_stroke(cr);
    return canvas;
}

ArtCanvas Shard() {
    ArtCanvas canvas(40, 40);
    cairo_t* cr = canvas.Context();
    PolygonPath(cr, {{8, 4}, {34, 12}, {28, 36}, {6, 26}});
    FillVertical(cr, WithAlpha(White, 0.95), WithAlpha(Hex(0xaee4ff), 0.9));
    // Relies on the fill having kept the polygon in the path.
    StrokeKeep(cr, WithAlpha(Hex(0x5aa9e6), 0.9), 2);
    return canvas;
}

ArtCanvas Drop() {
    ArtCanvas canvas(40, 48);
    cairo_t* cr = canvas.Context();
    cairo_move_to(cr, 20, 4);
    cairo_curve_to(cr, 30, 18, 36, 26, 36, 32);
    // The right-hand curve ends at (36, 32), which is where an arc of radius 16 around (20, 32)
    // begins. The arc runs round the bottom to (4, 32), where the left curve takes over. A new
    // radius means moving both curve ends too.
    cairo_arc(cr, 20, 32, 16, 0, kPi);
    cairo_curve_to(cr, 4, 26, 10, 18, 20, 4);
    cairo_close_path(cr);
    SetColour(cr, WithAlpha(White, 0.9));
    cairo_fill(cr);
    return canvas;
}

ArtCanvas Confetti() {
    ArtCanvas canvas(20, 32);
    cairo_t* cr = canvas.Context();
    RoundedRectPath(cr, 2, 2, 16, 28, 4);
    SetColour(cr, White);
    cairo_fill(cr);
    return canvas;
}

// A beam that stretches along its length (lightning of the row and column specials).
ArtCanvas Beam() {
    ArtCanvas canvas(64, 64);
    cairo_t* cr = canvas.Context();
    // The gradient runs across the height and is the same at every x, so stretching the beam
    // lengthwise does not change its look. The stops mirror around 0.5, with a white core and blue
    // sides fading to alpha 0.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, 64);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, 0.6, 0.85, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(gradient, 0.35, 0.6, 0.85, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(gradient, 0.5, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(gradient, 0.65, 0.6, 0.85, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, 0.6, 0.85, 1, 0.0);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    return canvas;
}

ArtCanvas Smoke() {
    ArtCanvas canvas(96, 96);
    cairo_t* cr = canvas.Context();
    for (auto [x, y, r] : {std::tuple{48.0, 52.0, 30.0}, {30.0, 40.0, 20.0}, {66.0, 38.0, 22.0}}) {
        // Starts a new path for each puff so that its gradient fills its own circle and not the
        // earlier ones. Where puffs overlap, their alpha adds up to a denser middle.
        cairo_new_path(cr);
        CirclePath(cr, x, y, r);
        FillRadial(cr, x, y, r, WithAlpha(White, 0.7), WithAlpha(White, 0.0));
    }
    return canvas;
}

}  // namespace

void BuildFxSheet(AssetWriter& out) {
    SpriteAtlas atlas("Common/SpriteAtlas/FxPacker");
    // The two soft discs share one function and differ in size and hardness.
    atlas.Add("fx_glow", Soft(96, 0.15));
    atlas.Add("fx_circle", Soft(32, 0.7));
    atlas.Add("fx_spark", Spark());
    atlas.Add("fx_star", StarParticle());
    atlas.Add("fx_ring", Ring());
    atlas.Add("fx_shard", Shard());
    atlas.Add("fx_drop", Drop());
    atlas.Add("fx_confetti", Confetti());
    atlas.Add("fx_beam", Beam(), {0, 24, 0, 24});
    atlas.Add("fx_smoke", Smoke());
    atlas.Write(out);
}

}  // namespace artgen
