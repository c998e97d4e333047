// Full-screen backgrounds at the reference resolution (750 x 1334), written
// as loose sprites. Soft shapes only, so they stay behind the interface.

#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace artgen {
namespace {

using namespace palette;

constexpr int kW = 750;
constexpr int kH = 1334;
constexpr double kPi = std::numbers::pi;

// Deterministic scatter for sparkles and bokeh: the same picture every build.
class Scatter {
public:
    // The multiplication wraps to spread small seeds apart. A zero state would stay zero forever,
    // and the added 1 keeps seed 0 from producing it.
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double Next() {
        // One xorshift step; the low 24 bits divided by 2^24 then give a value from 0 up to, but
        // not including, 1.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (state_ & 0xffffff) / double(0x1000000);
    }

private:
    uint32_t state_;
};

void SkyGradient(cairo_t* cr, Colour top, Colour bottom) {
    // Clearing the path before and after keeps leftovers of other shapes out of this fill and this
    // rectangle out of the next one.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, kW, kH);
    FillVertical(cr, top, bottom);
    cairo_new_path(cr);
}

// Every offset and radius is multiplied by s, so the cloud reaches from x - 74s to x + 80s and
// from y - 40s to y + 44s. At x 150 and s 1.3 that is about 54 to 254 across.
void Cloud(cairo_t* cr, double x, double y, double s, double alpha = 0.9) {
    DrawBlob(cr, [x, y, s](cairo_t* c) {
        CirclePath(c, x, y, 40 * s);
        CirclePath(c, x - 46 * s, y + 14 * s, 28 * s);
        CirclePath(c, x + 48 * s, y + 12 * s, 32 * s);
        RoundedRectPath(c, x - 74 * s, y + 10 * s, 154 * s, 34 * s, 17 * s);
    }, {WithAlpha(White, alpha), 0, false, false, 0.0, 0.06});
}

void Hills(cairo_t* cr, double baseY, double height, Colour colour, double phase) {
    cairo_new_path(cr);
    // The outline starts and ends in the bottom corners, so everything below the wave is filled.
    cairo_move_to(cr, 0, kH);
    for (int x = 0; x <= kW; x += 10) {
        // The sine is mapped to 0..1, which keeps the crest between baseY - height and baseY. One
        // wave is about 817 pixels long, wider than the picture, so phase decides which part of it
        // shows.
        const double y = baseY - height * (0.5 + 0.5 * std::sin(x / 130.0 + phase));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    FillVertical(cr, Lighter(colour, 0.15), Darker(colour, 0.1));
    cairo_new_path(cr);
}

void Sparkles(cairo_t* cr, uint32_t seed, int count, double maxY, double alpha) {
    Scatter scatter(seed);
    for (int i = 0; i < count; ++i) {
        const double x = scatter.Next() * kW;
        const double y = scatter.Next() * maxY;
        // The size runs from 6 to just under 16, and the opacity from half of alpha up to alpha.
        DrawSparkle(cr, x, y, 6 + scatter.Next() * 10, alpha * (0.5 + 0.5 * scatter.Next()));
    }
}

void Bokeh(cairo_t* cr, uint32_t seed, int count, const std::vector<Colour>& colours) {
    Scatter scatter(seed);
    for (int i = 0; i < count; ++i) {
        const double x = scatter.Next() * kW;
        const double y = scatter.Next() * kH;
        const double r = 30 + scatter.Next() * 110;
        // Colours are taken in turn, so the list must not be empty: the remainder would divide by
        // zero.
        const Colour c = colours[i % colours.size()];
        cairo_new_path(cr);
        CirclePath(cr, x, y, r);
        // Fading to zero alpha exactly at the radius leaves no visible rim.
        FillRadial(cr, x, y, r, WithAlpha(c, 0.55), WithAlpha(c, 0.0));
        cairo_new_path(cr);
    }
}

ArtCanvas Login() {
    ArtCanvas canvas(kW, kH);
    cairo_t* cr = canvas.Context();
    SkyGradient(cr, Hex(0x6fd0ff), Hex(0xffc8e6));
    // A rainbow behind the title.
    const Colour bands[] = {Red, Orange, Yellow, Green, Sky, Purple};
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        // Radii run from 500 down to 390 in steps equal to the line width of 22, so the bands
        // touch without overlapping. With y pointing down, the angles from pi to 2 pi go over the
        // top.
        cairo_arc(cr, kW / 2.0, 1020, 500 - i * 22, kPi, 2 * kPi);
        SetColour(cr, WithAlpha(bands[i], 0.45));
        cairo_set_line_width(cr, 22);
        cairo_stroke(cr);
    }
    Cloud(cr, 150, 300, 1.3);
    Cloud(cr, 600, 420, 1.1);
    Cloud(cr, 380, 160, 0.8, 0.7);
    // Drawn after the rainbow to hide its feet: they end near y 1020, while this crest is never
    // lower than 1000.
    Hills(cr, 1000, 120, Hex(0x9be36f), 0.0);
    Hills(cr, 1120, 90, Hex(0x6fcf5a), 2.0);
    Sparkles(cr, 1, 24, 700, 0.9);
    return canvas;
}

ArtCanvas Hall() {
    ArtCanvas canvas(kW, kH);
    cairo_t* cr = canvas.Context();
    SkyGradient(cr, Hex(0x7ec8ff), Hex(0xc9f0ff));
    Scatter scatter(7);
    // Fixed rows 140 apart, from y 80 to 1200, spread the clouds over the whole height; chance
    // decides only the column, scale and opacity.
    for (int i = 0; i < 9; ++i)
        Cloud(cr, scatter.Next() * kW, 80 + i * 140, 0.6 + scatter.Next() * 0.6, 0.55 + scatter.Next() * 0.3);
    Sparkles(cr, 2, 30, kH, 0.6);
    return canvas;
}

ArtCanvas Loading() {
    ArtCanvas canvas(kW, kH);
    cairo_t* cr = canvas.Context();
    SkyGradient(cr, Hex(0x8e6fe0), Hex(0xff9fcf));
    Bokeh(cr, 3, 18, {White, Yellow, Pink});
    Sparkles(cr, 4, 40, kH, 0.8);
    return canvas;
}

// The match-3 board backdrop, blurred ("mohu") so the candies stand out.
// Drawn small and scaled up: the scaling is the blur.
ArtCanvas Blurred() {
    constexpr int kSmall = 8;
    // Integer division gives 93 x 166, and the extra row makes the height 167, which scales back
    // to 1336 and covers all 1334 rows.
    ArtCanvas small(kW / kSmall, kH / kSmall + 1);
    cairo_t* sc = small.Context();
    // Lets the helpers below keep using full-size coordinates on the small picture.
    cairo_scale(sc, 1.0 / kSmall, 1.0 / kSmall);
    SkyGradient(sc, Hex(0xffb3d9), Hex(0xb79cff));
    Bokeh(sc, 5, 26, {Hex(0xfff0a0), Hex(0xa0f0ff), Hex(0xffffff), Hex(0xffa0c8)});
    Hills(sc, 1100, 160, Hex(0xff8fc0), 1.0);
    Hills(sc, 1220, 110, Hex(0xd98fff), 3.0);

    ArtCanvas canvas(kW, kH);
    cairo_t* cr = canvas.Context();
    cairo_scale(cr, kSmall, kSmall);
    cairo_set_source_surface(cr, small.Surface(), 0, 0);
    // Filter and extend belong to the source pattern, so they must be set after the surface
    // becomes the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // The small picture scales back to only 744 pixels wide; padding repeats its edge over the
    // last six columns instead of leaving them transparent.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    return canvas;
}

ArtCanvas BrickField() {
    ArtCanvas canvas(kW, kH);
    cairo_t* cr = canvas.Context();
    SkyGradient(cr, Hex(0x2a2360), Hex(0x4a3b9a));
    Bokeh(cr, 6, 10, {Hex(0x6b5cff), Hex(0xff6bd6)});
    Scatter scatter(8);
    for (int i = 0; i < 120; ++i) {
        // Each dot is filled by itself because each has its own opacity, and cairo_fill clears the
        // path for the next one.
        CirclePath(cr, scatter.Next() * kW, scatter.Next() * kH, 1 + scatter.Next() * 2.5);
        SetColour(cr, WithAlpha(White, 0.3 + scatter.Next() * 0.6));
        cairo_fill(cr);
    }
    // A faint grid keeps the field readable as a play area.
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, WithAlpha(White, 0.06));
    for (int x = 0; x <= kW; x += 50) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, kH);
    }
    for (int y = 0; y <= kH; y += 50) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kW, y);
    }
    // All lines form one path and are stroked once, so the crossings do not come out brighter than
    // the lines.
    cairo_stroke(cr);
    return canvas;
}

ArtCanvas Dots(Colour top, Colour bottom, Colour dots, uint32_t seed) {
    ArtCanvas canvas(kW, kH);
    cairo_t* cr = canvas.Context();
    SkyGradient(cr, top, bottom);
    // Soft polka dots on a diagonal grid.
    for (int row = 0; row * 90 < kH + 90; ++row)
        for (int col = 0; col * 90 < kW + 90; ++col) {
            // Odd rows shift by 45, half the spacing of 90, which turns the square grid into a
            // diagonal one.
            CirclePath(cr, col * 90 + (row % 2) * 45, row * 90, 14);
            SetColour(cr, WithAlpha(dots, 0.18));
            cairo_fill(cr);
        }
    Sparkles(cr, seed, 16, kH, 0.5);
    return canvas;
}

ArtCanvas Meadow() {
    ArtCanvas canvas(kW, kH);
    cairo_t* cr = canvas.Context();
    SkyGradient(cr, Hex(0x8fdcff), Hex(0xd8f6ff));
    Cloud(cr, 160, 180, 1.0);
    Cloud(cr, 600, 260, 0.8);
    Hills(cr, 520, 80, Hex(0xa8e87a), 0.5);
    cairo_new_path(cr);
    // The field starts at 520, the lowest the hills' crest can reach, so no sky shows between
    // them.
    cairo_rectangle(cr, 0, 520, kW, kH - 520);
    FillVertical(cr, Hex(0x9be36f), Hex(0x5fbf4a));
    cairo_new_path(cr);
    Scatter scatter(9);
    const Colour petals[] = {White, Yellow, Pink};
    for (int i = 0; i < 40; ++i) {
        const double x = scatter.Next() * kW;
        // Keeps flower centres between 600 and 1314, clear of the hills and the bottom edge.
        const double y = 600 + scatter.Next() * (kH - 620);
        for (int p = 0; p < 5; ++p) {
            // Five petals sit 72 degrees apart on a circle of radius 7. They overlap, so they
            // share one fill to keep the translucent colour even.
            const double a = p * 2 * kPi / 5;
            CirclePath(cr, x + 7 * std::cos(a), y + 7 * std::sin(a), 5);
        }
        SetColour(cr, WithAlpha(petals[i % 3], 0.8));
        cairo_fill(cr);
        CirclePath(cr, x, y, 4);
        SetColour(cr, Orange);
        cairo_fill(cr);
    }
    return canvas;
}

}  // namespace

// Each canvas is a temporary freed at the end of its statement, so the finished pictures, about 4
// MB of pixels each (750 x 1334 x 4 bytes), never pile up. WritePng adds the extension.
void BuildBackgroundSheet(AssetWriter& out) {
    out.WritePng("Eliminate/Sprite/png_background/Background_mohu", Blurred());
    out.WritePng("Common/Sprite/Background/bg_login", Login());
    out.WritePng("Common/Sprite/Background/bg_hall", Hall());
    out.WritePng("Common/Sprite/Background/bg_loading", Loading());
    out.WritePng("DZK/Images/UI/bg_game", BrickField());
    out.WritePng("SpeedLinkup/Sprite/bg_linkup", Dots(Hex(0x6fe0c8), Hex(0xc8f7e6), White, 10));
    out.WritePng("Sheep/Sprite/bg_sheep", Meadow());
}

}  // namespace artgen
