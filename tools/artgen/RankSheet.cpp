// Hall rank atlas: level-page stars, the challenge-card game icons and the
// six frames of the weekly blind box.

#include "tools/artgen/IconCanvas.h"
#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"
#include "tools/artgen/TextPainter.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace artgen {
namespace {

using namespace palette;

// Pixel side of a game icon. The tile rectangle and the picture centre in GameIcon are literal
// numbers laid out for 160, so a new size needs those moved too.
constexpr int kGameIcon = 160;
constexpr int kBox = 200;

// Game icons share a rounded-square tile so they read as one family.
ArtCanvas GameIcon(Colour tile, const std::function<void(cairo_t*)>& picture) {
    ArtCanvas canvas(kGameIcon, kGameIcon);
    cairo_t* cr = canvas.Context();
    const PathFn square = [](cairo_t* c) { RoundedRectPath(c, 10, 8, 140, 140, 34); };
    DrawShape(cr, square, {tile, 6, true, true, 0.35, 0.15});
    // The tile path is traced again as a clip, so picture parts that reach past the rounded
    // corners are cut off at the tile's edge. Without it a wide motif would spill onto the
    // transparent corners.
    cairo_save(cr);
    cairo_new_path(cr);
    square(cr);
    cairo_clip(cr);
    MotifScope scope(cr, 80, 80, 128);
    picture(cr);
    cairo_restore(cr);
    return canvas;
}

void MatchThreePicture(cairo_t* cr) {
    const int colours[] = {4, 0, 1};
    for (int i = 0; i < 3; ++i) {
        // x runs -26, 0, 26, and the middle candy sits 26 units higher than its neighbours, which
        // makes a small pyramid.
        MotifScope candy(cr, -26 + i * 26, i == 1 ? -12 : 14, 44);
        motif::Candy(cr, colours[i]);
    }
    MotifScope bomb(cr, 24, -26, 36);
    motif::ColourBall(cr);
}

void BrickPicture(cairo_t* cr) {
    const Colour rows[] = {Red, Orange, Yellow};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // Bricks are 18 by 10 on a 20 by 12 grid, so 2 units stay free between them; the
            // columns start at -40, -20, 0 and 20.
            const double x = -40 + col * 20;
            const double y = -36 + row * 12;
            DrawShape(cr, [x, y](cairo_t* c) { RoundedRectPath(c, x, y, 18, 10, 3); }, {rows[row], 2, false, false});
        }
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -22, 30, 44, 10, 5); }, {Sky, 3});
    MotifScope ball(cr, 8, 8, 20);
    motif::Ball(cr, White);
}

void LinkUpPicture(cairo_t* cr) {
    // Both tiles carry kind 1 because they show a matching pair. Naming std::tuple in the first
    // element is enough; the second converts to it.
    for (auto [x, y, kind] : {std::tuple{-22.0, -18.0, 1}, {22.0, 20.0, 1}}) {
        DrawShape(cr, [x, y](cairo_t* c) { RoundedRectPath(c, x - 18, y - 18, 36, 36, 8); }, {Cream, 2.5});
        MotifScope fruit(cr, x, y, 30);
        motif::Fruit(cr, kind);
    }
    cairo_new_path(cr);
    // The link starts at the right edge of the first tile (-22 + 18 = -4) and ends at the left
    // edge of the second (22 - 18 = 4), so moving a tile means moving these points.
    cairo_move_to(cr, -4, -18);
    cairo_line_to(cr, 8, -18);
    cairo_line_to(cr, 8, 20);
    cairo_line_to(cr, 4, 20);
    StrokeKeep(cr, WithAlpha(Yellow, 0.5), 8);
    StrokeKeep(cr, White, 3.5);
    cairo_new_path(cr);
}

void TileStackPicture(cairo_t* cr) {
    const int kinds[] = {1, 3, 5};
    for (int i = 0; i < 3; ++i) {
        // The cards climb to the right: (-20, 14), (-6, 0), (8, -14). Later cards cover earlier
        // ones, so the last is fully visible.
        const double x = -20 + i * 14;
        const double y = 14 - i * 14;
        DrawShape(cr, [x, y](cairo_t* c) { RoundedRectPath(c, x - 18, y - 20, 36, 40, 7); }, {Cream, 2.5});
        MotifScope card(cr, x, y - 2, 28);
        motif::CardPicture(cr, kinds[i]);
    }
}

// The blind box sways through its frames; frame 1 is the resting pose.
ArtCanvas BlindBox(int frame) {
    // Both tables are read at frame - 1, so frame must be 1 to 6. Tilt is in radians, and a
    // positive value turns the box clockwise because y points down.
    const double tilt[] = {0.0, -0.08, 0.0, 0.08, 0.0, -0.04};
    const double lift[] = {0, -6, -10, -6, 0, -3};
    const Colour body = Purple;
    ArtCanvas canvas(kBox, kBox);
    cairo_t* cr = canvas.Context();
    // Rays grow as the box gets ready to open.
    cairo_save(cr);
    cairo_translate(cr, 100, 104);
    for (int i = 0; i < 12; ++i) {
        cairo_rotate(cr, std::numbers::pi / 6);
        cairo_new_path(cr);
        PolygonPath(cr, {{0, 0}, {-9, -92}, {9, -92}});
        // Opacity cycles with the frame: 0.17, 0.22, 0.12, then the same three again.
        SetColour(cr, WithAlpha(Yellow, 0.12 + 0.05 * (frame % 3)));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_save(cr);
    // Moving first and rotating second makes the box turn about a point inside its body, and the
    // lid, ribbon and question mark follow along.
    cairo_translate(cr, 100, 110 + lift[frame - 1]);
    cairo_rotate(cr, tilt[frame - 1]);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -56, -30, 112, 80, 12); }, {body, 5});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, -64, -54, 128, 30, 10); }, {Lighter(body, 0.15), 5});
    cairo_new_path(cr);
    cairo_rectangle(cr, -11, -52, 22, 100);
    SetColour(cr, WithAlpha(Yellow, 0.95));
    cairo_fill(cr);
    TextStyle mark;
    mark.size = 52;
    mark.fill = Yellow;
    mark.outline = OutlineOf(body);
    mark.outlineWidth = 9;
    DrawText(cr, "?", 0, 14, mark);
    cairo_restore(cr);
    // Drawn after the restore, so the sparkles ignore the tilt; they drift toward each other as
    // the frame number rises.
    DrawSparkle(cr, 40 + frame * 8, 44, 10);
    DrawSparkle(cr, 162 - frame * 5, 60, 7);
    return canvas;
}

}  // namespace

void BuildRankSheet(AssetWriter& out) {
    SpriteAtlas atlas("Hall/SpriteAtlas/RankPacker");
    atlas.Add("level_star", IconCanvas(64, [](cairo_t* c) { motif::Star(c); }, 0.86));
    atlas.Add("level_star_empty", IconCanvas(64, [](cairo_t* c) { motif::StarSlot(c); }, 0.86));
    // Challenge cards pick these by game id 4, 5, 6, 7.
    atlas.Add("XXL_gameicon", GameIcon(Pink, MatchThreePicture));
    atlas.Add("DZK_gameicon", GameIcon(Blue, BrickPicture));
    atlas.Add("LLK_gameicon", GameIcon(Mint, LinkUpPicture));
    atlas.Add("YLGY_gameicon", GameIcon(Green, TileStackPicture));
    for (int frame = 1; frame <= 6; ++frame) atlas.Add(fmt::format("box_{}", frame), BlindBox(frame));
    atlas.Write(out);
}

}  // namespace artgen
