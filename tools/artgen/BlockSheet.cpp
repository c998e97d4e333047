// Match-3 board pictures: candies, specials, the target block, terrain
// overlays, board cells and the selection frame. Names are the ones the
// block and terrain tables use (see docs/assets-format.md).

#include "tools/artgen/IconCanvas.h"
#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"

#include <cmath>

namespace artgen {
namespace {

using namespace palette;

// Board cells are 80 units; pictures are drawn larger so phones with more
// pixels than the reference still get sharp candies.
constexpr int kCell = 100;

PathFn CellSquare(double inset, double radius) {
    // The values are captured by copy because the closure outlives this call. An inset of 5 gives
    // a square from 5 to 95.
    return [inset, radius](cairo_t* c) { RoundedRectPath(c, inset, inset, kCell - 2 * inset, kCell - 2 * inset, radius); };
}

// Needs at least one point, since the first is read without a check. The line is stroked twice: a
// white one 5 wide, then a blue one 2 wide, which leaves 1.5 of white on either side.
void Crack(cairo_t* cr, const std::vector<Point>& points) {
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_set_line_width(cr, 5);
    SetColour(cr, WithAlpha(White, 0.95));
    // Preserving the path lets the second stroke follow the same line.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, WithAlpha(Hex(0x4a7fb5), 0.8));
    cairo_stroke(cr);
}

// Ice sits over its block, so it stays see-through; cracks show hits taken.
ArtCanvas Ice(int cracks) {
    ArtCanvas canvas(kCell, kCell);
    cairo_t* cr = canvas.Context();
    const PathFn square = CellSquare(5, 16);
    // The most cracked ice is also the most transparent, so its block shows through more clearly.
    const double alpha = cracks == 2 ? 0.42 : 0.55;
    cairo_new_path(cr);
    square(cr);
    FillVertical(cr, WithAlpha(Hex(0xe6f7ff), alpha), WithAlpha(Hex(0x8fd3ff), alpha));
    // Both strokes share one path, so the narrower blue line keeps 2.25 of white on each side.
    StrokeKeep(cr, WithAlpha(White, 0.95), 7);
    StrokeKeep(cr, WithAlpha(Hex(0x5aa9e6), 0.9), 2.5);
    // Drops the square; otherwise the streaks' stroke would outline it again.
    cairo_new_path(cr);
    // Two bright streaks read as a frozen surface.
    cairo_set_line_width(cr, 6);
    SetColour(cr, WithAlpha(White, 0.7));
    cairo_move_to(cr, 20, 40);
    cairo_line_to(cr, 40, 20);
    cairo_move_to(cr, 22, 56);
    cairo_line_to(cr, 56, 22);
    cairo_stroke(cr);
    // Cracks add up: level 1 draws this line, and level 2 keeps it and adds two more, so a hit
    // never makes an earlier crack vanish.
    if (cracks >= 1) Crack(cr, {{8, 62}, {30, 54}, {44, 66}, {62, 58}, {92, 70}});
    if (cracks >= 2) {
        Crack(cr, {{50, 8}, {54, 30}, {44, 44}, {50, 60}});
        Crack(cr, {{92, 30}, {72, 38}, {66, 52}});
    }
    return canvas;
}

ArtCanvas Jelly() {
    ArtCanvas canvas(kCell, kCell);
    cairo_t* cr = canvas.Context();
    const PathFn square = CellSquare(4, 20);
    cairo_new_path(cr);
    square(cr);
    FillVertical(cr, WithAlpha(Hex(0xffb3e0), 0.55), WithAlpha(Hex(0xff5fb8), 0.6));
    StrokeKeep(cr, WithAlpha(Hex(0xd63d95), 0.9), 4);
    cairo_new_path(cr);
    DrawGloss(cr, square, 0.55);
    // Only the first entry spells out its type; the others are read as the same tuple, which is
    // why all the numbers are written as doubles.
    for (auto [x, y, r] : {std::tuple{24.0, 76.0, 5.0}, {76.0, 72.0, 4.0}, {70.0, 28.0, 3.0}}) {
        CirclePath(cr, x, y, r);
        SetColour(cr, WithAlpha(White, 0.7));
        cairo_fill(cr);
    }
    return canvas;
}

// Moves the origin to one end and turns the x axis along the rope, so the body and its twists can
// be drawn as if it lay flat. Any direction works, which lets one function draw both diagonals.
void RopeStrand(cairo_t* cr, Point from, Point to) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const double angle = std::atan2(to.y - from.y, to.x - from.x);
    cairo_save(cr);
    cairo_translate(cr, from.x, from.y);
    cairo_rotate(cr, angle);
    DrawShape(cr, [length](cairo_t* c) { RoundedRectPath(c, 0, -9, length, 18, 9); },
              {Hex(0xd9a55b), 3.5, true, false});
    // The braid: slanted darker twists along the rope.
    cairo_set_line_width(cr, 3);
    SetColour(cr, WithAlpha(Hex(0x8a5a2b), 0.8));
    // Stopping 4 short of the end keeps the slanted twists on the rope. The diagonal from 12 to 88
    // is about 107 long, which gives ten twists, at 8 to 98.
    for (double x = 8; x < length - 4; x += 10) {
        cairo_move_to(cr, x - 4, -8);
        cairo_line_to(cr, x + 4, 8);
    }
    cairo_stroke(cr);
    // Undoes the move and turn, so the next strand can again use canvas coordinates.
    cairo_restore(cr);
}

ArtCanvas Rope(bool full) {
    ArtCanvas canvas(kCell, kCell);
    cairo_t* cr = canvas.Context();
    RopeStrand(cr, {12, 12}, {88, 88});
    // The half rope is the same picture without the second diagonal and with a smaller knot, so
    // the two versions line up when one replaces the other.
    if (full) RopeStrand(cr, {88, 12}, {12, 88});
    // A knot where the strands meet.
    DrawShape(cr, [full](cairo_t* c) { CirclePath(c, 50, 50, full ? 13 : 10); }, {Hex(0xc48a3f), 3.5});
    return canvas;
}

ArtCanvas Exit() {
    ArtCanvas canvas(kCell, kCell);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    CellSquare(6, 16)(cr);
    // The top colour has zero alpha, so the green fades in towards the bottom edge.
    FillVertical(cr, WithAlpha(Hex(0xb8ffb0), 0.0), WithAlpha(Hex(0x5fd35a), 0.55));
    cairo_new_path(cr);
    for (int i = 0; i < 2; ++i) {
        // The arrowheads are centred at y 50 and 72. Each is 10 thick, so 12 units stay free
        // between them and they read as two.
        const double y = 50 + i * 22;
        DrawShape(cr, [y](cairo_t* c) {
            RoundedPolygonPath(c, {{28, y - 14}, {50, y + 4}, {72, y - 14}, {72, y - 4}, {50, y + 14}, {28, y - 4}}, 3);
        }, {Green, 3, false, false});
    }
    return canvas;
}

ArtCanvas CreamBlob() {
    ArtCanvas canvas(kCell, kCell);
    cairo_t* cr = canvas.Context();
    const PathFn blob = [](cairo_t* c) {
        for (auto [x, y, r] : {std::tuple{30.0, 62.0, 24.0}, {70.0, 62.0, 24.0}, {50.0, 40.0, 26.0},
                               {50.0, 70.0, 24.0}, {28.0, 40.0, 16.0}, {72.0, 40.0, 16.0}})
            CirclePath(c, x, y, r);
    };
    // The overlapping circles go in as one path, and the red ball follows so that it lies on top.
    DrawBlob(cr, blob, {Hex(0xfff6ea), 4});
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 50, 26, 10); }, {Red, 3.5});
    return canvas;
}

ArtCanvas Cell(Colour tone) {
    ArtCanvas canvas(kCell, kCell);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    CellSquare(2, 14)(cr);
    // Callers pass a translucent tone, so whatever lies behind the board still shines through.
    FillVertical(cr, tone, Darker(tone, 0.05));
    StrokeKeep(cr, WithAlpha(White, 0.6), 2);
    return canvas;
}

ArtCanvas SelectFrame() {
    ArtCanvas canvas(kCell, kCell);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    CellSquare(6, 18)(cr);
    // Three strokes of width 12, 7 and 4 on one path leave 2.5 of glow and 1.5 of outline on each
    // side of the bright line. Nothing is filled, so the selected block stays visible. The inset
    // of 6 is half the widest stroke, so the glow ends right at the canvas edge.
    StrokeKeep(cr, WithAlpha(Yellow, 0.35), 12);
    StrokeKeep(cr, OutlineOf(Gold), 7);
    StrokeKeep(cr, Lighter(Yellow, 0.3), 4);
    for (auto [x, y] : {std::pair{10.0, 10.0}, {90.0, 10.0}, {10.0, 90.0}, {90.0, 90.0}}) DrawSparkle(cr, x, y, 9);
    return canvas;
}

// Gives every candy the same canvas size and the same 0.8, so they match each other on the board.
ArtCanvas Motif(const std::function<void(cairo_t*)>& draw) { return IconCanvas(kCell, draw, 0.8); }

}  // namespace

void BuildBlockSheet(AssetWriter& out) {
    SpriteAtlas atlas("Eliminate/SpriteAtlas/BlockPacker");
    // The position in this list is the colour index handed to motif::Candy. It needs an entry for
    // each index below kCandyColours, because the loop does not check the array's length.
    const char* colourNames[] = {"candy_blue", "candy_green", "candy_orange", "candy_purple", "candy_red"};
    for (int colour = 0; colour < motif::kCandyColours; ++colour)
        atlas.Add(colourNames[colour], Motif([colour](cairo_t* c) { motif::Candy(c, colour); }));
    atlas.Add("candy_stripe_h", Motif([](cairo_t* c) { motif::StripedCandy(c, true); }));
    atlas.Add("candy_stripe_v", Motif([](cairo_t* c) { motif::StripedCandy(c, false); }));
    atlas.Add("candy_wrapped", Motif([](cairo_t* c) { motif::WrappedCandy(c); }));
    atlas.Add("candy_colorbomb", Motif([](cairo_t* c) { motif::ColourBall(c); }));
    atlas.Add("candy_acorn", Motif([](cairo_t* c) { motif::Acorn(c); }));

    // The number in the name is not the crack level: "candy_ice3" shows level 1 and "candy_ice6"
    // level 2.
    atlas.Add("candy_ice", Ice(0));
    atlas.Add("candy_ice3", Ice(1));
    atlas.Add("candy_ice6", Ice(2));
    atlas.Add("candy_jelly", Jelly());
    atlas.Add("candy_rope", Rope(true));
    atlas.Add("candy_rope_half", Rope(false));
    atlas.Add("candy_exit", Exit());
    atlas.Add("candy_cream", CreamBlob());

    // The two cell tones share one opacity, so only their colour differs.
    atlas.Add("candy_cell", Cell(WithAlpha(Hex(0xf3ecff), 0.78)));
    atlas.Add("candy_cell_alt", Cell(WithAlpha(Hex(0xe2d6fb), 0.78)));
    atlas.Add("candy_select", SelectFrame());
    // Blocks whose look comes from their idle effect use this name.
    atlas.Add("transparent", ArtCanvas(4, 4));
    // Must stay after the last Add, so that the atlas is complete when it goes to the writer.
    atlas.Write(out);
}

}  // namespace artgen
