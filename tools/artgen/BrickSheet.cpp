// Brick-breaker pictures: the eight loose brick colours the game caches, the
// racket markers, and an atlas with the racket, balls, walls, special bricks
// and falling props.

#include "tools/artgen/IconCanvas.h"
#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"

#include <cmath>
#include <numbers>
#include <string>

namespace artgen {
namespace {

using namespace palette;

// Bricks are 0.6 x 0.3 world units (60 x 30 reference pixels); drawn at 2x.
constexpr int kBrickW = 120;
constexpr int kBrickH = 60;
constexpr double kPi = std::numbers::pi;

// Shared by the plain, metal and bomb bricks so that their outlines match. It covers x 4 to 116
// and y 4 to 54, leaving 4 units free at the top and sides and 6 at the bottom.
const PathFn kBrickShape = [](cairo_t* c) { RoundedRectPath(c, 4, 4, kBrickW - 8, kBrickH - 10, 12); };

ArtCanvas Brick(Colour base) {
    ArtCanvas canvas(kBrickW, kBrickH);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, kBrickShape, {base, 4, true, false, 0.3, 0.25});
    // Bevel: a bright inner top edge.
    cairo_new_path(cr);
    // The radius of 6 is half the strip's height, so its ends are fully round.
    RoundedRectPath(cr, 12, 9, kBrickW - 24, 12, 6);
    SetColour(cr, WithAlpha(White, 0.45));
    cairo_fill(cr);
    DrawSparkle(cr, 20, 16, 6);
    return canvas;
}

ArtCanvas MetalBrick(bool studded) {
    ArtCanvas canvas(kBrickW, kBrickH);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, kBrickShape, {Hex(0x9aa3b5), 4, true, true, 0.4, 0.3});
    SetColour(cr, Hex(0x5d6478));
    // Puts one rivet near each corner, at x 16 and 104 and y 14 and 40.
    for (double x : {16.0, kBrickW - 16.0})
        for (double y : {14.0, kBrickH - 20.0}) {
            CirclePath(cr, x, y, 4);
            cairo_fill(cr);
        }
    if (studded) {
        // The cross starts at x 36 and ends at 84, which keeps it clear of the rivets.
        cairo_new_path(cr);
        cairo_set_line_width(cr, 5);
        SetColour(cr, WithAlpha(Hex(0x5d6478), 0.8));
        cairo_move_to(cr, 36, 14);
        cairo_line_to(cr, 84, 38);
        cairo_move_to(cr, 84, 14);
        cairo_line_to(cr, 36, 38);
        cairo_stroke(cr);
    }
    return canvas;
}

// Bomb bricks show which way they blast: a row, a column, a cross or 3 x 3.
ArtCanvas BombBrick(int pattern) {
    ArtCanvas canvas(kBrickW, kBrickH);
    cairo_t* cr = canvas.Context();
    // Pattern 0 marks a row, 1 a column, 2 both and 3 a block of nine; another value would leave
    // just the red centre. All marks are placed around (60, 27).
    DrawShape(cr, kBrickShape, {Hex(0x3d3f58), 4, true, true, 0.35, 0.2});
    const double cx = kBrickW / 2.0;
    const double cy = kBrickH / 2.0 - 3;
    // Draws an arrow that points right at turn 0 and covers 10 to 44 units from the centre. Saving
    // and restoring around it keeps one turn from adding to the next.
    auto arrow = [cr, cx, cy](double turn) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, turn);
        DrawShape(cr, [](cairo_t* c) {
            RoundedPolygonPath(c, {{10, -5}, {30, -5}, {30, -12}, {44, 0}, {30, 12}, {30, 5}, {10, 5}}, 2);
        }, {Orange, 2.5, false, false});
        cairo_restore(cr);
    };
    if (pattern == 0 || pattern == 2) {
        arrow(0);
        arrow(kPi);
    }
    if (pattern == 1 || pattern == 2) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Shrinks the upright arrows around the brick's centre. At full size their tips would
        // reach 44 below y 27, to 71 on a canvas 60 high; at 0.45 they reach 19.8, from about 7 to
        // 47. The second translate cancels the first, so the arrow lambda can still use canvas
        // coordinates.
        cairo_scale(cr, 0.45, 0.45);
        cairo_translate(cr, -cx, -cy);
        arrow(kPi / 2);
        arrow(-kPi / 2);
        cairo_restore(cr);
    }
    if (pattern == 3) {
        SetColour(cr, Orange);
        for (int row = -1; row <= 1; ++row)
            for (int col = -1; col <= 1; ++col) {
                // Squares of 10 at steps of 13 and 12 leave gaps of 3 and 2. The block spans x 42
                // to 78 and y 10 to 44, inside the brick.
                RoundedRectPath(cr, cx + col * 13 - 5, cy + row * 12 - 5, 10, 10, 2);
                cairo_fill(cr);
            }
    }
    // Drawn last so that the red centre covers the inner ends of the marks.
    MotifScope fuse(cr, cx, cy, 26);
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 0, 0, 40); }, {Red, 8});
    return canvas;
}

ArtCanvas Crack() {
    // Uses the brick's canvas size and paints only the lines, so it can be laid over any brick.
    ArtCanvas canvas(kBrickW, kBrickH);
    cairo_t* cr = canvas.Context();
    cairo_set_line_width(cr, 3);
    SetColour(cr, WithAlpha(Ink, 0.7));
    cairo_move_to(cr, 20, 8);
    cairo_line_to(cr, 34, 22);
    cairo_line_to(cr, 28, 34);
    cairo_line_to(cr, 46, 46);
    // Branches off at a corner of the first line, so the two read as one fork; the last branch
    // does the same at (70, 30).
    cairo_move_to(cr, 34, 22);
    cairo_line_to(cr, 56, 18);
    cairo_line_to(cr, 70, 30);
    cairo_line_to(cr, 94, 26);
    cairo_move_to(cr, 70, 30);
    cairo_line_to(cr, 78, 46);
    cairo_stroke(cr);
    return canvas;
}

ArtCanvas Racket() {
    // 9-slice along its length: rounded caps stay, the middle stretches.
    ArtCanvas canvas(200, 48);
    cairo_t* cr = canvas.Context();
    // The radius of 18 is half the height of 36, which makes both ends half circles.
    const PathFn body = [](cairo_t* c) { RoundedRectPath(c, 4, 4, 192, 36, 18); };
    DrawShape(cr, body, {Sky, 4, true, true, 0.4, 0.2});
    // Colours a band 32 wide at each end, x 4 to 36 and 164 to 196.
    for (double x : {4.0, 164.0}) {
        cairo_save(cr);
        cairo_new_path(cr);
        body(cr);
        // Clipping to the body cuts off the band's square corners. A clip can only be narrowed, so
        // the restore below is what frees the second band from it.
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, x, 4, 32, 36);
        SetColour(cr, WithAlpha(Pink, 0.9));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    body(cr);
    // The bands cover the inner half of the first outline, so it is stroked again.
    StrokeKeep(cr, OutlineOf(Sky), 4);
    cairo_new_path(cr);
    DrawGloss(cr, body, 0.6);
    return canvas;
}

ArtCanvas Wall() {
    // A stretchable frame strip for the field's walls.
    ArtCanvas canvas(32, 64);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    RoundedRectPath(cr, 2, 2, 28, 60, 8);
    FillVertical(cr, Hex(0x7d6bd6), Hex(0x5848a8));
    StrokeKeep(cr, Hex(0x3b2a77), 3);
    return canvas;
}

ArtCanvas Trail() {
    ArtCanvas canvas(64, 32);
    cairo_t* cr = canvas.Context();
    // The gradient runs from top to bottom: transparent at the edges, 0.9 opaque at y 16. Nothing
    // changes along x, so the strip can be stretched lengthwise without showing it.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, 32);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(gradient, 0.5, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    // Drops the reference from the create call; the context holds its own.
    cairo_pattern_destroy(gradient);
    return canvas;
}

// Falling props: a capsule with the effect's picture.
ArtCanvas Capsule(Colour base, const std::function<void(cairo_t*)>& picture) {
    ArtCanvas canvas(96, 64);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 4, 4, 88, 52, 26); }, {base, 4});
    // (48, 30) is the middle of the capsule body, which spans 4 to 92 and 4 to 56.
    MotifScope scope(cr, 48, 30, 42);
    picture(cr);
    return canvas;
}

void Arrows(cairo_t* cr, bool outward) {
    for (double side : {-1.0, 1.0}) {
        // Outward arrows have their tip at 46 and base at 22, inward ones their tip at 12 and base
        // at 36, so both are 24 long. The sign of side mirrors them.
        const double tip = outward ? side * 46 : side * 12;
        const double back = outward ? side * 22 : side * 36;
        DrawShape(cr, [tip, back](cairo_t* c) { RoundedPolygonPath(c, {{tip, 0}, {back, -22}, {back, 22}}, 4); },
                  {White, 4, false, false});
    }
}

ArtCanvas Marker(bool held) {
    ArtCanvas canvas(96, 96);
    cairo_t* cr = canvas.Context();
    if (held) {
        cairo_new_path(cr);
        CirclePath(cr, 48, 48, 46);
        // The glow goes under the disc and shows only between the disc's radius of 30 and its own
        // of 46.
        FillRadial(cr, 48, 48, 46, WithAlpha(Yellow, 0.7), WithAlpha(Yellow, 0.0));
        cairo_new_path(cr);
    }
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 48, 48, 30); }, {held ? Orange : Sky, 4});
    MotifScope scope(cr, 48, 48, 40);
    Arrows(cr, true);
    return canvas;
}

}  // namespace

void BuildBrickSheet(AssetWriter& out) {
    // The brick colours the animator's "Stype" 0 to 7 selects.
    const std::pair<const char*, Colour> colours[] = {
        {"black", Hex(0x4a4e69)}, {"blue", Blue},     {"green", Green}, {"grey", Grey},
        {"orange", Orange},       {"pink", Pink},     {"red", Red},     {"yellow", Yellow},
    };
    // Each name becomes part of a file name, such as "brick-blue-b", so renaming an entry moves
    // its file.
    for (const auto& [name, colour] : colours)
        out.WritePng(std::string("DZK/Images/brick-base/brick-") + name + "-b", Brick(colour));
    out.WritePng("DZK/Images/UI/game_selecticon", Marker(false));
    out.WritePng("DZK/Images/UI/game_Onselecticon", Marker(true));

    SpriteAtlas atlas("DZK/SpriteAtlas/DZKPacker");
    // The coloured bands end at x 36 and begin again at 164, inside the borders of 40, so
    // stretching the middle leaves them unchanged.
    atlas.Add("dzk_racket", Racket(), {40, 0, 40, 0});
    atlas.Add("dzk_ball", IconCanvas(48, [](cairo_t* c) { motif::Ball(c, White); }, 0.9));
    atlas.Add("dzk_ball_fire", IconCanvas(64, [](cairo_t* c) { motif::FireBall(c); }, 0.9));
    // The rounded corners end 10 units in, an inset of 2 plus a radius of 8, so borders of 12 keep
    // them from being stretched.
    atlas.Add("dzk_wall", Wall(), {12, 12, 12, 12});
    atlas.Add("dzk_brick_wall", MetalBrick(false));
    atlas.Add("dzk_brick_barrier", MetalBrick(true));
    atlas.Add("dzk_brick_bomb_h", BombBrick(0));
    atlas.Add("dzk_brick_bomb_v", BombBrick(1));
    atlas.Add("dzk_brick_bomb_cross", BombBrick(2));
    atlas.Add("dzk_brick_bomb_nine", BombBrick(3));
    atlas.Add("dzk_brick_crack", Crack());
    atlas.Add("dzk_trail", Trail());
    // One capsule per falling prop, named after the prop's node.
    atlas.Add("dzk_prop_increase_attack", Capsule(Red, [](cairo_t* c) { motif::Lightning(c); }));
    atlas.Add("dzk_prop_strive", Capsule(Orange, [](cairo_t* c) { motif::FireBall(c); }));
    atlas.Add("dzk_prop_split", Capsule(Purple, [](cairo_t* c) {
        for (double x : {-26.0, 0.0, 26.0}) {
            // Each scope ends with its pass, so every ball is placed from the capsule's centre and
            // not from the ball before it.
            MotifScope ball(c, x, 0, 40);
            motif::Ball(c, White);
        }
    }));
    atlas.Add("dzk_prop_increase", Capsule(Green, [](cairo_t* c) { Arrows(c, true); }));
    atlas.Add("dzk_prop_shorten", Capsule(Grey, [](cairo_t* c) { Arrows(c, false); }));
    atlas.Add("dzk_prop_no_die", Capsule(Blue, [](cairo_t* c) { motif::Shield(c); }));
    atlas.Add("dzk_prop_ballchangebig", Capsule(Mint, [](cairo_t* c) {
        // Uses 90 where the split balls use 40, so this prop reads as one big ball.
        MotifScope ball(c, 0, 0, 90);
        motif::Ball(c, White);
    }));
    atlas.Write(out);
}

}  // namespace artgen
