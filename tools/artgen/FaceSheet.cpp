// Avatar parts. All parts share one 192 x 192 frame so that they stack:
// Body (torso) at the bottom, then Face (head), Hair, and Kit (accessory) on top.

#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace artgen {
namespace {

using namespace palette;

// Positions in the drawing functions are pixels in this frame, with y growing downwards.
constexpr int kFrame = 192;
constexpr double kPi = std::numbers::pi;
constexpr double kHeadX = 96;
// Face, hair and much of the kit are placed from the head constants, but the body and the neck
// accessories use plain coordinates. Moving the head therefore means moving those by hand as well.
constexpr double kHeadY = 84;
constexpr double kHeadR = 46;
constexpr double kLine = 4;

// --- Body: neck and shirt -------------------------------------------------

void DrawBody(cairo_t* cr, int kind) {
    const Colour shirts[] = {Sky, Green, Pink};
    // Kinds count from 1, so 1, 2 and 3 give indices 0, 1 and 2. Kind 0 must not be passed: -1 % 3
    // is -1 in C++, which lies before the array.
    const Colour shirt = shirts[(kind - 1) % 3];
    // The neck goes first so that the torso covers its lower end. Its top at y 112 lies above the
    // chin at y 128, so the face part hides that end once the parts are stacked.
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 84, 112, 24, 30, 8); }, {Skin, kLine, false, false});
    auto torso = [kind](cairo_t* c) {
        const double spread = kind == 3 ? 8 : 0;  // the dress flares out
        cairo_new_sub_path(c);
        cairo_move_to(c, 60, 136);
        cairo_curve_to(c, 70, 128, 84, 128, 96, 132);
        cairo_curve_to(c, 108, 128, 122, 128, 132, 136);
        // `spread` moves just the lower side points and the hem, so the shoulders are the same for
        // the three kinds. For kind 3 the hem runs from x 32 to 160 instead of 40 to 152.
        cairo_curve_to(c, 146, 144, 150 + spread, 168, 152 + spread, 190);
        cairo_line_to(c, 40 - spread, 190);
        cairo_curve_to(c, 42 - spread, 168, 46, 144, 60, 136);
        cairo_close_path(c);
    };
    DrawShape(cr, torso, {shirt, kLine, false, true, 0.3, 0.2});
    // cairo_arc draws a line from the current point to the start of the arc if there is one, so
    // the path has to be empty before the crew neck.
    cairo_new_path(cr);
    if (kind == 1) {
        // Crew neck and a star print.
        cairo_arc(cr, 96, 132, 12, 0, kPi);
        // Angles grow clockwise on screen because y points down, so the arc from 0 to pi hangs
        // below its centre as a neckline.
        StrokeKeep(cr, Darker(shirt, 0.25), 5);
        cairo_new_path(cr);
        DrawShape(cr, [](cairo_t* c) { StarPath(c, 96, 166, 14, 6, 5); }, {Yellow, 3, false, false});
    } else if (kind == 2) {
        // Hoodie strings and pocket.
        cairo_set_line_width(cr, 3);
        SetColour(cr, White);
        cairo_move_to(cr, 90, 136);
        cairo_line_to(cr, 88, 156);
        cairo_move_to(cr, 102, 136);
        cairo_line_to(cr, 104, 156);
        // The second cairo_move_to began a new subpath, so one stroke draws both strings without a
        // line between them.
        cairo_stroke(cr);
        DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 74, 166, 44, 18, 8); },
                  {Darker(Green, 0.12), 3, false, false});
    } else {
        // Collar and buttons of a dress.
        DrawShape(cr, [](cairo_t* c) {
            PolygonPath(c, {{80, 130}, {96, 146}, {112, 130}, {104, 128}, {96, 136}, {88, 128}});
        }, {White, 3, false, false});
        for (int i = 0; i < 2; ++i) {
            CirclePath(cr, 96, 158 + i * 14, 4);
            SetColour(cr, White);
            cairo_fill(cr);
        }
    }
}

// --- Face: head, ears and expression --------------------------------------

void DrawEye(cairo_t* cr, double x, double y, bool wink) {
    if (wink) {
        cairo_new_path(cr);
        // The angles pass through 1.5 pi, the top of the circle, so the closed eye arches upwards.
        // The centre is 4 lower to keep the arch, whose top is at y - 4, level with the open eye.
        cairo_arc(cr, x, y + 4, 8, kPi * 1.15, kPi * 1.85);
        StrokeKeep(cr, Ink, 4);
        cairo_new_path(cr);
        return;
    }
    cairo_new_path(cr);
    EllipsePath(cr, x, y, 6.5, 8.5);
    SetColour(cr, Ink);
    cairo_fill(cr);
    // The highlight sits up and to the left in both eyes instead of being mirrored, so the light
    // seems to come from one side.
    CirclePath(cr, x - 2, y - 3, 2.6);
    SetColour(cr, White);
    cairo_fill(cr);
}

void DrawFace(cairo_t* cr, int kind) {
    auto head = [](cairo_t* c) {
        // The ears belong to the same shape as the head and so share its fill and line. They are
        // centred at x 51 and 141, almost on the head's edge at 50 and 142, so roughly half of
        // each shows.
        CirclePath(c, kHeadX - 45, kHeadY + 6, 10);
        CirclePath(c, kHeadX + 45, kHeadY + 6, 10);
        EllipsePath(c, kHeadX, kHeadY, kHeadR, kHeadR - 2);
    };
    DrawShape(cr, head, {Skin, kLine, false, false, 0.3, 0.08});
    cairo_new_path(cr);
    EllipsePath(cr, kHeadX - 26, kHeadY + 16, 8, 5);
    EllipsePath(cr, kHeadX + 26, kHeadY + 16, 8, 5);
    SetColour(cr, WithAlpha(Hex(0xff8a9a), 0.6));
    cairo_fill(cr);

    DrawEye(cr, kHeadX - 17, kHeadY + 2, false);
    // Kind 3 differs from kind 1 just by this wink. Kind 2 keeps both eyes open and changes the
    // mouth.
    DrawEye(cr, kHeadX + 17, kHeadY + 2, kind == 3);
    cairo_new_path(cr);
    if (kind == 2) {
        // Open laugh.
        cairo_move_to(cr, kHeadX - 12, kHeadY + 18);
        cairo_curve_to(cr, kHeadX - 10, kHeadY + 36, kHeadX + 10, kHeadY + 36, kHeadX + 12, kHeadY + 18);
        cairo_close_path(cr);
        SetColour(cr, Hex(0xc2404f));
        // The preserving fill keeps the mouth path for the ink line that follows.
        cairo_fill_preserve(cr);
        StrokeKeep(cr, Ink, 3.5);
        cairo_new_path(cr);
    } else {
        // The arc from 0.2 pi to 0.8 pi passes through the bottom of the circle, which makes a
        // smile with its lowest point at y 84 + 14 + 11 = 109.
        cairo_arc(cr, kHeadX, kHeadY + 14, 11, kPi * 0.2, kPi * 0.8);
        StrokeKeep(cr, Ink, 4);
        cairo_new_path(cr);
    }
}

// --- Hair: seven cuts in two colour runs ----------------------------------

const Colour kHairColours[] = {Hex(0x6b3f1f), Hex(0x2d2433), Hex(0xf2c24b), Hex(0xd9613a),
                               Hex(0xff8fc7), Hex(0x5b8cff), Hex(0x9a6ad6)};

// Traces one closed outline: up from the left temple, over the crown, down to the right temple and
// back along the fringe. A smaller `fringe` is higher on screen and bares more forehead; the cuts
// pass values between kHeadY - 24 and kHeadY - 14.
void TopCap(cairo_t* c, double fringe) {
    // The part of every cut that covers the crown, with a fringe line at
    // `fringe`; the control points put the crown a little above the head.
    const double left = kHeadX - kHeadR - 4;
    const double right = kHeadX + kHeadR + 4;
    const double side = kHeadY + 4;
    // This is a control height that the curve does not reach. With ends at y 88 and both controls
    // at 12, the middle of the curve is at (88 + 36 + 36 + 88) / 8 = 31, which is 9 above the top
    // of the head at 40.
    const double crown = kHeadY - 72;
    cairo_new_sub_path(c);
    cairo_move_to(c, left, side);
    cairo_curve_to(c, left - 4, crown, right + 4, crown, right, side);
    // The fringe runs from right to left in two curves that meet at kHeadX + 4, where it dips to
    // fringe + 4. That off-centre dip keeps it from looking symmetrical.
    cairo_curve_to(c, right - 4, fringe - 6, kHeadX + 22, fringe - 2, kHeadX + 4, fringe + 4);
    cairo_curve_to(c, kHeadX - 10, fringe - 10, kHeadX - 34, fringe - 2, left + 6, side - 10);
    cairo_close_path(c);
}

void DrawHair(cairo_t* cr, int kind) {
    const int cut = (kind - 1) % 7;
    // Integer division gives the run, and each run shifts the colours by 3 so that a cut does not
    // repeat its colour. Kind 1 is cut 0 in colour 0; kind 8 is cut 0 again, but (7 + 1 * 3) % 7 =
    // 3 picks colour 3.
    const Colour colour = kHairColours[((kind - 1) + (kind - 1) / 7 * 3) % 7];
    const ShapeStyle style{colour, kLine, false, true, 0.3, 0.15};
    // In the layered cuts the back shape is drawn first and TopCap last, so the cap hides the
    // inner ends of the strands, spikes or bun.
    switch (cut) {
    case 0:  // short
        DrawShape(cr, [](cairo_t* c) { TopCap(c, kHeadY - 20); }, style);
        break;
    case 1:  // spiky: points along the crown over a short cut
        DrawShape(cr, [](cairo_t* c) {
            std::vector<Point> spikes;
            // Eleven points sweep from 1.08 pi to 1.92 pi, over the top of the head. Even ones are
            // tips at radius 66 and odd ones notches at radius 50, so the row starts and ends on a
            // tip.
            for (int i = 0; i <= 10; ++i) {
                const double angle = kPi * 1.08 + i * kPi * 0.84 / 10;
                const double r = i % 2 == 0 ? kHeadR + 20 : kHeadR + 4;
                spikes.push_back({kHeadX + r * std::cos(angle), kHeadY - 2 + r * std::sin(angle)});
            }
            // Closes the spikes through a point at y 54, below the cap's top edge, so that the cap
            // drawn next covers the join.
            spikes.push_back({kHeadX, kHeadY - 30});
            RoundedPolygonPath(c, spikes, 3);
        }, style);
        DrawShape(cr, [](cairo_t* c) { TopCap(c, kHeadY - 24); }, {colour, kLine, false, false, 0.3, 0.15});
        break;
    case 2:  // bob, down to the jaw
        DrawShape(cr, [](cairo_t* c) {
            // The side strands run from y 54 to 116 and stop short of the chin at 128.
            RoundedRectPath(c, kHeadX - kHeadR - 8, kHeadY - 30, 16, 62, 8);
            RoundedRectPath(c, kHeadX + kHeadR - 8, kHeadY - 30, 16, 62, 8);
        }, style);
        DrawShape(cr, [](cairo_t* c) { TopCap(c, kHeadY - 14); }, style);
        break;
    case 3:  // pigtails
        DrawShape(cr, [](cairo_t* c) {
            EllipsePath(c, kHeadX - kHeadR - 10, kHeadY + 8, 14, 24);
            EllipsePath(c, kHeadX + kHeadR + 10, kHeadY + 8, 14, 24);
        }, style);
        DrawShape(cr, [](cairo_t* c) { TopCap(c, kHeadY - 18); }, style);
        break;
    case 4:  // long, over the shoulders
        DrawShape(cr, [](cairo_t* c) {
            // These strands end at y 144, past the chin and beyond the shoulder line of the body
            // at about 136.
            RoundedRectPath(c, kHeadX - kHeadR - 10, kHeadY - 24, 20, 84, 10);
            RoundedRectPath(c, kHeadX + kHeadR - 10, kHeadY - 24, 20, 84, 10);
        }, style);
        DrawShape(cr, [](cairo_t* c) { TopCap(c, kHeadY - 16); }, style);
        break;
    case 5:  // bun on top
        // The bun spans y 12 to 48. The cap starts at about 31 in the middle, so a little more
        // than half of the bun stays visible.
        DrawShape(cr, [](cairo_t* c) { CirclePath(c, kHeadX, kHeadY - kHeadR - 8, 18); }, style);
        DrawShape(cr, [](cairo_t* c) { TopCap(c, kHeadY - 22); }, style);
        break;
    default:  // curly
        DrawShape(cr, [](cairo_t* c) {
            // Nine curls are spaced evenly from 0.95 pi to 2.05 pi, so the row reaches slightly
            // below the middle of the head on both sides.
            for (int i = 0; i < 9; ++i) {
                const double angle = kPi * 0.95 + i * kPi * 1.1 / 8;
                CirclePath(c, kHeadX + (kHeadR + 2) * std::cos(angle), kHeadY - 4 + (kHeadR + 2) * std::sin(angle),
                           15);
            }
        }, style);
        // The line width is 0 here, unlike in the other cuts, so no edge separates the cap from
        // the curls around it.
        DrawShape(cr, [](cairo_t* c) { TopCap(c, kHeadY - 20); }, {colour, 0, false, false, 0.3, 0.15});
        break;
    }
}

// --- Kit: accessories -------------------------------------------------------

void BowShape(cairo_t* c, double x, double y, double s) {
    // The two triangles touch at (x, y), and the knot covers that point. `s` is the half width: 16
    // at x 96 spans 80 to 112.
    PolygonPath(c, {{x, y}, {x - s, y - s * 0.7}, {x - s, y + s * 0.7}});
    PolygonPath(c, {{x, y}, {x + s, y - s * 0.7}, {x + s, y + s * 0.7}});
    CirclePath(c, x, y, s * 0.3);
}

void Glasses(cairo_t* cr, Colour frame, Colour lens, bool round) {
    cairo_new_path(cr);
    // Both lenses go into one path so that a single fill and a single stroke treat them alike.
    for (double x : {kHeadX - 18, kHeadX + 18}) {
        if (round)
            CirclePath(cr, x, kHeadY + 2, 14);
        else
            RoundedRectPath(cr, x - 16, kHeadY - 9, 32, 22, 7);
    }
    SetColour(cr, lens);
    cairo_fill_preserve(cr);
    StrokeKeep(cr, frame, 4.5);
    // The lenses are still in the path after the stroke; without this they would be stroked again
    // along with the bridge. The bridge spans x 92 to 100, exactly the gap between the round
    // lenses.
    cairo_new_path(cr);
    cairo_move_to(cr, kHeadX - 4, kHeadY);
    cairo_line_to(cr, kHeadX + 4, kHeadY);
    StrokeKeep(cr, frame, 4);
    cairo_new_path(cr);
}

void DrawKit(cairo_t* cr, int kind) {
    // Top edge of the head, y 38. Headwear is placed from it and neckwear by plain y values.
    const double top = kHeadY - kHeadR;
    switch (kind) {
    case 1: DrawShape(cr, [](cairo_t* c) { BowShape(c, 96, 140, 16); }, {Red, 3.5}); break;
    case 2: Glasses(cr, Ink, WithAlpha(White, 0.25), true); break;
    case 3: Glasses(cr, Ink, WithAlpha(Ink, 0.85), false); break;
    case 4:
        DrawShape(cr, [top](cairo_t* c) {
            // The two outer spikes end at y 8 and the middle one at y 2, before rounding, so there
            // is hardly any room left to make the crown taller.
            RoundedPolygonPath(c, {{66, top + 6}, {62, top - 30}, {80, top - 12}, {96, top - 36}, {112, top - 12},
                                   {130, top - 30}, {126, top + 6}},
                               3);
        }, {Gold, kLine});
        CirclePath(cr, 96, top - 6, 6);
        SetColour(cr, Red);
        cairo_fill(cr);
        break;
    case 5:
        DrawShape(cr, [top](cairo_t* c) { RoundedPolygonPath(c, {{70, top + 8}, {96, top - 44}, {122, top + 8}}, 4); },
                  {Purple, kLine});
        CirclePath(cr, 96, top - 44, 8);
        SetColour(cr, Yellow);
        cairo_fill(cr);
        break;
    case 6:
        cairo_new_path(cr);
        cairo_arc(cr, kHeadX, kHeadY, kHeadR + 6, kPi * 1.05, kPi * 1.95);
        StrokeKeep(cr, Hex(0x3d3d55), 8);
        cairo_new_path(cr);
        // The cups come after the band to cover its ends, which lie near y 76, just inside cups
        // that start at y 74.
        DrawShape(cr, [](cairo_t* c) {
            RoundedRectPath(c, kHeadX - kHeadR - 14, kHeadY - 10, 20, 34, 8);
            RoundedRectPath(c, kHeadX + kHeadR - 6, kHeadY - 10, 20, 34, 8);
        }, {Red, kLine, false});
        break;
    case 7:
        DrawShape(cr, [top](cairo_t* c) {
            // The petals are 72 degrees apart at distance 10. Neighbouring centres are about 11.8
            // apart, less than two radii of 8, so the petals overlap into one flower.
            for (int i = 0; i < 5; ++i) {
                const double angle = i * 2 * kPi / 5;
                CirclePath(c, 128 + 10 * std::cos(angle), top + 14 + 10 * std::sin(angle), 8);
            }
        }, {Pink, 3});
        CirclePath(cr, 128, top + 14, 6);
        SetColour(cr, Yellow);
        cairo_fill(cr);
        break;
    case 8:
        DrawShape(cr, [](cairo_t* c) {
            RoundedRectPath(c, 62, 126, 68, 18, 9);
            RoundedRectPath(c, 104, 132, 16, 40, 6);
        }, {Red, kLine});
        break;
    case 9:
        DrawShape(cr, [top](cairo_t* c) {
            RoundedPolygonPath(c, {{58, top + 20}, {62, top - 18}, {84, top + 4}}, 4);
            RoundedPolygonPath(c, {{134, top + 20}, {130, top - 18}, {108, top + 4}}, 4);
        }, {Orange, kLine});
        break;
    case 10:
        DrawShape(cr, [top](cairo_t* c) { StarPath(c, 128, top + 12, 16, 7, 5); }, {Yellow, 3.5});
        break;
    case 11:
        DrawShape(cr, [top](cairo_t* c) {
            // A new subpath drops the current point, so no stray line leads into the dome. Closing
            // the arc gives the dome its flat lower edge at y 60, which the brim, from y 52 to 64,
            // covers where it passes.
            cairo_new_sub_path(c);
            cairo_arc(c, kHeadX, top + 22, kHeadR + 2, kPi, 2 * kPi);
            cairo_close_path(c);
            RoundedRectPath(c, kHeadX - 10, top + 14, 74, 12, 6);
        }, {Blue, kLine});
        break;
    case 12:
        DrawShape(cr, [top](cairo_t* c) { BowShape(c, 62, top + 14, 18); }, {Pink, 3.5});
        break;
    case 13:
        cairo_new_path(cr);
        cairo_arc(cr, 96, 120, 26, kPi * 0.2, kPi * 0.8);
        StrokeKeep(cr, Gold, 3);
        cairo_new_path(cr);
        DrawShape(cr, [](cairo_t* c) { RoundedPolygonPath(c, {{96, 136}, {106, 146}, {96, 160}, {86, 146}}, 2); },
                  {Mint, 3});
        break;
    case 14:
        cairo_new_path(cr);
        cairo_arc(cr, kHeadX, kHeadY + 6, kHeadR + 2, kPi * 1.08, kPi * 1.92);
        // Both strokes follow the same kept path. The outline colour is 14 wide and the band 8,
        // which leaves an edge of 3 on each side.
        StrokeKeep(cr, OutlineOf(Mint), 14);
        StrokeKeep(cr, Mint, 8);
        cairo_new_path(cr);
        break;
    case 15:
        DrawShape(cr, [](cairo_t* c) {
            // The hearts sit over the blush that DrawFace puts at 26 from the middle and 16 below
            // the head centre.
            HeartPath(c, kHeadX - 28, kHeadY + 18, 14);
            HeartPath(c, kHeadX + 28, kHeadY + 18, 14);
        }, {Red, 2.5, false, false});
        break;
    case 16:
        cairo_new_path(cr);
        cairo_move_to(cr, 84, 128);
        cairo_line_to(cr, 96, 150);
        cairo_line_to(cr, 108, 128);
        StrokeKeep(cr, Blue, 6);
        cairo_new_path(cr);
        // The medal spans y 146 to 170 and is drawn last, so it hides the point of the ribbon at y
        // 150.
        DrawShape(cr, [](cairo_t* c) { CirclePath(c, 96, 158, 12); }, {Gold, 3.5});
        break;
    default:
        cairo_new_path(cr);
        // Reached by kind 17 and by any number without a case. The ring is stroked but not filled,
        // so hair shows through it.
        EllipsePath(cr, kHeadX, top - 12, 34, 9);
        StrokeKeep(cr, OutlineOf(Yellow), 9);
        StrokeKeep(cr, Lighter(Yellow, 0.3), 5);
        cairo_new_path(cr);
        break;
    }
}

// Each kind gets a fresh canvas, so nothing carries over between parts. Names count from 1, as in
// "Face_1", and the canvas is moved into the atlas, so it must not be drawn on after the Add call.
void AddParts(SpriteAtlas& atlas, const char* prefix, int count, void (*draw)(cairo_t*, int)) {
    for (int kind = 1; kind <= count; ++kind) {
        ArtCanvas canvas(kFrame, kFrame);
        draw(canvas.Context(), kind);
        atlas.Add(fmt::format("{}{}", prefix, kind), std::move(canvas));
    }
}

}  // namespace

void BuildFaceSheet(AssetWriter& out) {
    SpriteAtlas atlas("Sprite/SpriteAtlas/FacePacker");
    // The ranges the server hands out when it registers a player.
    AddParts(atlas, "Face_", 3, DrawFace);
    // These counts belong to the drawing functions: 17 is sixteen cases plus the default, and 14
    // is seven cuts in two runs. A higher kit count without a new case would just repeat the ring.
    AddParts(atlas, "Kit_", 17, DrawKit);
    AddParts(atlas, "Hair_", 14, DrawHair);
    AddParts(atlas, "Body_", 3, DrawBody);
    // Comes last so that the atlas already holds all four groups of parts.
    atlas.Write(out);
}

}  // namespace artgen
