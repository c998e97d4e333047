// The shared interface kit: panels, buttons, switches, bars, icons and marks
// that every template draws with. 9-slice sprites carry their border.

#include "tools/artgen/IconCanvas.h"
#include "tools/artgen/Motifs.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"
#include "tools/artgen/TextPainter.h"

#include <cmath>
#include <numbers>
#include <string>

namespace artgen {
namespace {

using namespace palette;

constexpr double kPi = std::numbers::pi;

// --- Panels ------------------------------------------------------------------

ArtCanvas Panel() {
    ArtCanvas canvas(200, 200);
    cairo_t* cr = canvas.Context();
    // The frame ends 10 pixels above the canvas bottom but 6 from the other sides, which leaves
    // more room below for the shadow.
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, 6, 188, 184, 40); }, {Hex(0x8e6fe0), 6, true, false, 0.3, 0.2});
    cairo_new_path(cr);
    // Inset by 12 at the sides and top and by 16 at the bottom, so the purple frame looks heavier
    // below.
    RoundedRectPath(cr, 18, 18, 164, 156, 30);
    FillVertical(cr, Hex(0xfffaf0), Hex(0xffeccc));
    StrokeKeep(cr, WithAlpha(Hex(0x6b4fc4), 0.5), 3);
    return canvas;
}

ArtCanvas InnerPanel() {
    ArtCanvas canvas(120, 120);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    RoundedRectPath(cr, 4, 4, 112, 112, 24);
    FillVertical(cr, Hex(0xf1ddb5), Hex(0xf8ead0));
    StrokeKeep(cr, WithAlpha(Hex(0xc9a36b), 0.9), 3);
    // Inner shadow along the top edge: the area reads as sunk in.
    cairo_save(cr);
    // The clip uses the path that the fill and stroke kept. The next rectangle lies 6 pixels
    // lower, so its top edge falls inside the clip while its bottom edge, at 122, is cut away.
    cairo_clip(cr);
    cairo_new_path(cr);
    RoundedRectPath(cr, 4, 10, 112, 112, 24);
    cairo_set_line_width(cr, 6);
    SetColour(cr, WithAlpha(Hex(0xc9a36b), 0.35));
    cairo_stroke(cr);
    cairo_restore(cr);
    return canvas;
}

// A white card; templates tint it (island cards take the chapter colour).
ArtCanvas Card() {
    ArtCanvas canvas(120, 120);
    cairo_t* cr = canvas.Context();
    // No lightening on white, and a weak bottom shade, so that a tint applied later stays close to
    // its own colour.
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, 6, 108, 104, 26); }, {White, 4, true, false, 0.0, 0.06});
    return canvas;
}

ArtCanvas TitleRibbon() {
    ArtCanvas canvas(240, 96);
    cairo_t* cr = canvas.Context();
    // Ribbon tails behind both ends, each with a notch cut into its outer edge.
    for (double side : {-1.0, 1.0}) {
        // For the left tail these come to outer 4, inner 48 and notch 18; for the right one 236,
        // 192 and 222. The side sign makes one formula serve both.
        const double outer = side < 0 ? 4 : 236;
        const double inner = outer - side * 44;
        const double notch = outer - side * 14;
        DrawShape(cr, [outer, inner, notch](cairo_t* c) {
            PolygonPath(c, {{outer, 30}, {inner, 30}, {inner, 80}, {outer, 80}, {notch, 55}});
        }, {Darker(Orange, 0.15), 4, true, false});
    }
    // Drawn last so that it covers the inner ends of the tails: the band starts at x = 26 while
    // the left tail runs on to 48.
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 26, 12, 188, 60, 16); }, {Orange, 5, true, true});
    return canvas;
}

ArtCanvas Capsule(int w, int h, Colour top, Colour bottom, Colour edge, double alpha = 1.0) {
    ArtCanvas canvas(w, h);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    // The radius is half the inner height, which makes the ends full half circles. A 96 by 36
    // capsule gets radius 15, and the 3 pixel inset leaves room for the outer half of the edge
    // stroke.
    RoundedRectPath(cr, 3, 3, w - 6, h - 6, (h - 6) / 2.0);
    FillVertical(cr, WithAlpha(top, alpha), WithAlpha(bottom, alpha));
    StrokeKeep(cr, WithAlpha(edge, alpha), 3);
    return canvas;
}

ArtCanvas TabBox(Colour base) {
    ArtCanvas canvas(120, 120);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 5, 5, 110, 106, 30); }, {base, 5, true, true, 0.3, 0.15});
    return canvas;
}

ArtCanvas InputField() {
    ArtCanvas canvas(160, 72);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    RoundedRectPath(cr, 4, 4, 152, 64, 20);
    // The darker colour is at the top, the reverse of a raised button, so the field looks sunk in.
    FillVertical(cr, Hex(0xece6f7), White);
    StrokeKeep(cr, Hex(0xb9aed0), 3);
    return canvas;
}

ArtCanvas Bubble() {
    ArtCanvas canvas(160, 120);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, 6, 148, 104, 30); }, {White, 5, true, false, 0.0, 0.05});
    return canvas;
}

// --- Buttons -------------------------------------------------------------------

ArtCanvas Button(Colour base) {
    // 9-slice: the lip at the bottom stays in the bottom border.
    ArtCanvas canvas(180, 96);
    cairo_t* cr = canvas.Context();
    // The dark plate ends at y = 88 and the face above it at 78, so 10 pixels show as the lip. The
    // plate casts the shadow; the face has its own switched off, or it would darken the lip.
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, 12, 168, 76, 34); }, {Darker(base, 0.25), 5, true, false});
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, 6, 168, 72, 34); }, {base, 5, false, true, 0.35, 0.1});
    return canvas;
}

ArtCanvas RoundButton(int size, Colour base, const std::function<void(cairo_t*)>& glyph, double glyphFill = 0.48) {
    ArtCanvas canvas(size, size);
    cairo_t* cr = canvas.Context();
    // Disc size and offsets follow from the canvas. At size 96 the radius is 40.3, the dark disc
    // moves down 3.2 and the face up 1.6, so the rim below is nearly 5 pixels.
    const double r = size * 0.42;
    const double c = size / 2.0;
    // The darker disc just below is the button's edge, as on the long buttons.
    DrawShape(cr, [c, r](cairo_t* p) { CirclePath(p, c, c + r * 0.08, r); }, {Darker(base, 0.25), 4, true, false});
    DrawShape(cr, [c, r](cairo_t* p) { CirclePath(p, c, c - r * 0.04, r); }, {base, 4, false, true, 0.35, 0.1});
    // The glyph is centred on the raised face, not on the canvas, so it stays in the middle of the
    // disc that the player sees.
    MotifScope scope(cr, c, c - r * 0.04, size * glyphFill);
    glyph(cr);
    return canvas;
}

ArtCanvas Switch(bool on) {
    ArtCanvas canvas(128, 64);
    cairo_t* cr = canvas.Context();
    const Colour track = on ? Green : Hex(0xb7b0c8);
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 4, 6, 120, 52, 26); }, {track, 4, true, false, 0.2, 0.15});
    // The knob sits 30 pixels to either side of the track's centre at 64. The label goes to the
    // half that the knob leaves free.
    const double knob = on ? 94 : 34;
    DrawShape(cr, [knob](cairo_t* c) { CirclePath(c, knob, 31, 22); }, {White, 4, true, true, 0.0, 0.1});
    TextStyle label;
    label.size = 18;
    // Zero makes DrawText skip the outline stroke, which would crowd letters this small.
    label.outlineWidth = 0;
    label.fill = WithAlpha(White, 0.95);
    DrawText(cr, on ? "ON" : "OFF", on ? 46 : 82, 32, label);
    return canvas;
}

// --- Marks -----------------------------------------------------------------------

ArtCanvas NewBadge() {
    ArtCanvas canvas(96, 48);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 4, 4, 88, 38, 19); }, {Red, 4});
    TextStyle style;
    style.size = 22;
    style.outlineWidth = 5;
    // The outline comes from the badge colour, so the letters look cut from the same red instead
    // of being ringed in the default ink.
    style.outline = OutlineOf(Red);
    DrawText(cr, "NEW", 48, 22, style);
    return canvas;
}

ArtCanvas RedDot() {
    return IconCanvas(32, [](cairo_t* c) {
        // The outline is in motif units, not pixels, and needs this width to stay visible on a 32
        // pixel icon.
        DrawShape(c, [](cairo_t* p) { CirclePath(p, 0, 0, 40); }, {Red, 10, false, true});
    });
}

ArtCanvas Spinner() {
    ArtCanvas canvas(96, 96);
    cairo_t* cr = canvas.Context();
    // Dots go clockwise from the right in steps of 45 degrees while radius rises from 5 to 11.3
    // and opacity from 0.3 to 0.93. Turning the sprite clockwise therefore puts the brightest dot
    // in front of its tail.
    for (int i = 0; i < 8; ++i) {
        const double angle = i * kPi / 4;
        CirclePath(cr, 48 + 32 * std::cos(angle), 48 + 32 * std::sin(angle), 5 + i * 0.9);
        SetColour(cr, WithAlpha(White, 0.3 + i * 0.09));
        cairo_fill(cr);
    }
    return canvas;
}

ArtCanvas Glow(int size, Colour colour) {
    ArtCanvas canvas(size, size);
    cairo_t* cr = canvas.Context();
    CirclePath(cr, size / 2.0, size / 2.0, size / 2.0);
    // The rim uses the same colour at zero opacity, so the glow fades out without shifting toward
    // another hue.
    FillRadial(cr, size / 2.0, size / 2.0, size / 2.0, colour, WithAlpha(colour, 0.0));
    return canvas;
}

ArtCanvas Rays() {
    ArtCanvas canvas(256, 256);
    cairo_t* cr = canvas.Context();
    cairo_translate(cr, 128, 128);
    for (int i = 0; i < 16; ++i) {
        // The rotation adds up over the loop: 16 steps of 22.5 degrees make a full turn, leaving
        // equal gaps between the wedges.
        cairo_rotate(cr, kPi / 8);
        cairo_new_path(cr);
        PolygonPath(cr, {{0, 0}, {-16, -128}, {16, -128}});
        // Opacity falls from 0.8 at the centre to 0 at radius 128, where the canvas ends, so no
        // ray shows a hard cut at the sides.
        cairo_pattern_t* fade = cairo_pattern_create_radial(0, 0, 0, 0, 0, 128);
        cairo_pattern_add_color_stop_rgba(fade, 0, 1, 0.95, 0.6, 0.8);
        cairo_pattern_add_color_stop_rgba(fade, 1, 1, 0.95, 0.6, 0.0);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        // The context took its own reference in cairo_set_source, so this releases the one held
        // here; leaving it out would leak a pattern on every pass.
        cairo_pattern_destroy(fade);
    }
    return canvas;
}

ArtCanvas LevelButton(bool locked) {
    ArtCanvas canvas(128, 128);
    cairo_t* cr = canvas.Context();
    const Colour base = locked ? Hex(0xb7b0c8) : Hex(0xffb03a);
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 64, 70, 54); }, {Darker(base, 0.25), 5, true, false});
    // The face is 8 pixels above the dark disc, which leaves a crescent of that height as the
    // button's edge.
    DrawShape(cr, [](cairo_t* c) { CirclePath(c, 64, 62, 54); }, {base, 5, false, true, 0.35, 0.1});
    cairo_new_path(cr);
    CirclePath(cr, 64, 62, 40);
    StrokeKeep(cr, WithAlpha(White, 0.5), 4);
    cairo_new_path(cr);
    // A locked button differs by its grey base and the padlock; an unlocked one keeps the middle
    // of its face empty.
    if (locked) {
        MotifScope lock(cr, 64, 62, 56);
        motif::Padlock(cr, Grey);
    }
    return canvas;
}

ArtCanvas DailySlot(Colour base) {
    ArtCanvas canvas(128, 150);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, [](cairo_t* c) { RoundedRectPath(c, 6, 6, 116, 136, 22); }, {base, 5, true, false, 0.3, 0.12});
    cairo_new_path(cr);
    // The pale window starts 28 pixels below the slot's top edge but ends 12 above its bottom
    // edge, which keeps a coloured strip free along the top.
    RoundedRectPath(cr, 16, 34, 96, 96, 16);
    SetColour(cr, WithAlpha(White, 0.55));
    cairo_fill(cr);
    return canvas;
}

ArtCanvas Stamp() {
    // The "signed" mark over a sign-in day.
    ArtCanvas canvas(112, 112);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    CirclePath(cr, 56, 56, 46);
    SetColour(cr, WithAlpha(Green, 0.25));
    // The preserving fill keeps the circle for the ring stroked next; a plain fill would leave
    // nothing to stroke.
    cairo_fill_preserve(cr);
    StrokeKeep(cr, Green, 6);
    cairo_new_path(cr);
    MotifScope tick(cr, 56, 56, 64);
    motif::Tick(cr, Green);
    return canvas;
}

ArtCanvas AvatarFrame() {
    ArtCanvas canvas(168, 168);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    CirclePath(cr, 84, 84, 76);
    // The 12 pixel dark stroke leaves 2.5 pixels on either side of the yellow one. Its outer edge
    // lies at radius 82, inside the 84 that the canvas allows, and the middle stays transparent.
    StrokeKeep(cr, OutlineOf(Gold), 12);
    StrokeKeep(cr, Yellow, 7);
    cairo_new_path(cr);
    DrawSparkle(cr, 30, 30, 12);
    return canvas;
}

ArtCanvas HereMarker() {
    // The "you are here" bubble that holds the avatar above a level button.
    ArtCanvas canvas(160, 184);
    cairo_t* cr = canvas.Context();
    DrawShape(cr, [](cairo_t* c) {
        cairo_new_sub_path(c);
        // Sweeps 288 degrees over the top, from 126 to 414, and leaves a gap at the bottom whose
        // ends run straight to the tip at (80, 176).
        cairo_arc(c, 80, 76, 70, kPi * 0.7, kPi * 2.3);
        cairo_line_to(c, 80, 176);
        cairo_close_path(c);
    }, {Hex(0xff7fa8), 6});
    cairo_new_path(cr);
    // Shares the bubble's centre with a radius 12 smaller, so the pink rim has an even width
    // around the round part.
    CirclePath(cr, 80, 76, 58);
    SetColour(cr, Hex(0xfff4f8));
    cairo_fill(cr);
    return canvas;
}

// Shortens the calls below; the default border is all zero, and such a sprite gets no border entry
// in the atlas list.
void Add(SpriteAtlas& atlas, const char* name, ArtCanvas canvas, SliceBorder border = {}) {
    atlas.Add(name, std::move(canvas), border);
}

// Gives the plain icons one common fill value, so they keep matching proportions at different
// pixel sizes.
ArtCanvas Icon(int size, const std::function<void(cairo_t*)>& draw) { return IconCanvas(size, draw, 0.82); }

}  // namespace

// Nothing is written until the last line, so a sprite must be added before it to appear in the
// output. A repeated name throws and stops the sheet before it writes.
void BuildUiSheet(AssetWriter& out) {
    SpriteAtlas atlas("Common/SpriteAtlas/UIPacker");

    // Borders are left, top, right, bottom. They must hold the whole corner or stretching distorts
    // it: here inset 6 plus radius 40 is 46, within 64.
    Add(atlas, "ui_panel", Panel(), {64, 64, 64, 64});
    Add(atlas, "ui_panel_inner", InnerPanel(), {40, 40, 40, 40});
    Add(atlas, "ui_card", Card(), {40, 40, 40, 40});
    // Zero top and bottom borders mean the ribbon is sliced across its width alone. The 70 pixels
    // at each end hold the tails and the band's round corners.
    Add(atlas, "ui_title_ribbon", TitleRibbon(), {70, 0, 70, 0});
    Add(atlas, "ui_bubble", Bubble(), {44, 44, 44, 44});
    Add(atlas, "ui_input", InputField(), {28, 28, 28, 28});
    // The side border matches the round end exactly: inset 3 plus radius 33 is 36. The other
    // capsules follow the same sum, giving 28 at height 56 and 18 at height 36, so a new height
    // needs a new border.
    Add(atlas, "ui_toast", Capsule(120, 72, Hex(0x3b2a4a), Hex(0x2a1e36), Hex(0x5d4a70)), {36, 34, 36, 34});
    Add(atlas, "ui_status_bg", Capsule(160, 56, Hex(0x4a3163), Hex(0x362349), Hex(0x6b4f88), 0.7), {28, 26, 28, 26});
    Add(atlas, "ui_bar_bg", Capsule(96, 36, Hex(0x3b2a4a), Hex(0x5a4670), Hex(0x2a1e36)), {18, 16, 18, 16});
    Add(atlas, "ui_bar_fill", Capsule(96, 36, Hex(0x9ef07a), Hex(0x46c03a), Hex(0x2f8a28)), {18, 16, 18, 16});
    Add(atlas, "ui_bar_fill_gold", Capsule(96, 36, Hex(0xffe58a), Hex(0xffb81c), Hex(0xc98400)), {18, 16, 18, 16});
    Add(atlas, "ui_slider_handle", Icon(56, [](cairo_t* c) {
        DrawShape(c, [](cairo_t* p) { CirclePath(p, 0, 0, 42); }, {White, 8});
    }));
    // The lambda is called on the spot to paint a plain white square; its middle 4 by 4 pixels are
    // what stretches.
    Add(atlas, "ui_white", [] {
        ArtCanvas canvas(8, 8);
        cairo_set_source_rgb(canvas.Context(), 1, 1, 1);
        cairo_paint(canvas.Context());
        return canvas;
    }(), {2, 2, 2, 2});

    const std::pair<const char*, Colour> buttons[] = {
        {"ui_btn_green", Green}, {"ui_btn_yellow", Gold}, {"ui_btn_blue", Sky},
        {"ui_btn_red", Red},     {"ui_btn_purple", Purple}, {"ui_btn_grey", Hex(0xb7b0c8)},
    };
    // The sides need at least 40 (inset 6 plus radius 34) and get 44. The bottom border of 44
    // starts at y = 52 and holds the lower curve and the lip, so the 16 rows between stretch.
    for (const auto& [name, colour] : buttons) Add(atlas, name, Button(colour), {44, 36, 44, 44});

    // Cross also takes a colour, and a default argument is not part of a function's type, so it
    // needs this wrapper. ArrowLeft and the other glyphs with one parameter are passed directly.
    Add(atlas, "ui_btn_close", RoundButton(96, Red, [](cairo_t* c) { motif::Cross(c); }));
    Add(atlas, "ui_btn_back", RoundButton(96, Sky, motif::ArrowLeft));
    Add(atlas, "ui_btn_pause", RoundButton(96, Gold, motif::PauseBars));
    Add(atlas, "ui_btn_plus", RoundButton(56, Green, motif::Plus, 0.5));
    Add(atlas, "ui_btn_help", RoundButton(64, Sky, motif::Question, 0.5));
    Add(atlas, "ui_btn_edit", RoundButton(64, Gold, motif::Pencil, 0.5));
    Add(atlas, "ui_btn_copy", RoundButton(64, Sky, motif::Copy, 0.46));
    Add(atlas, "ui_btn_menu", RoundButton(112, Purple, motif::Menu));
    Add(atlas, "ui_switch_on", Switch(true));
    Add(atlas, "ui_switch_off", Switch(false));
    Add(atlas, "ui_check_box", Icon(56, [](cairo_t* c) {
        DrawShape(c, [](cairo_t* p) { RoundedRectPath(p, -40, -40, 80, 80, 18); }, {White, 7, true, false, 0, 0.08});
    }));
    Add(atlas, "ui_check_tick", Icon(56, [](cairo_t* c) { motif::Tick(c, Green); }));

    // Sidebar, settings and tab icons: white glyphs on a purple disc.
    const std::pair<const char*, void (*)(cairo_t*)> sideIcons[] = {
        {"ui_icon_user", motif::User},       {"ui_icon_setting", motif::Gear}, {"ui_icon_feedback", motif::Feedback},
        {"ui_icon_share", motif::Share},     {"ui_icon_bag", motif::Bag},      {"ui_icon_exit", motif::Door},
        {"ui_icon_music", motif::Note},      {"ui_icon_sound", motif::Speaker}, {"ui_icon_vibrate", motif::Vibrate},
        {"ui_icon_voice", motif::Mic},       {"ui_icon_clock", motif::Clock},
    };
    for (const auto& [name, glyph] : sideIcons) Add(atlas, name, RoundButton(112, Purple, glyph));
    // Kept apart from the table because Envelope takes a second argument and this icon uses a
    // larger glyph share, 0.56 instead of 0.48.
    Add(atlas, "ui_icon_mail", RoundButton(112, Purple, [](cairo_t* c) { motif::Envelope(c, false); }, 0.56));
    Add(atlas, "ui_tab_game", Icon(112, motif::Gamepad));
    Add(atlas, "ui_tab_shop", Icon(112, motif::Shop));
    Add(atlas, "ui_tab_rank", Icon(112, motif::Trophy));
    // Both tab states use the same shape and border, so switching between them changes the colour
    // without moving the edges. The border of 40 covers inset 5 plus radius 30.
    Add(atlas, "ui_tab_bg", TabBox(Hex(0x8e6fe0)), {40, 40, 40, 40});
    Add(atlas, "ui_tab_bg_selected", TabBox(Gold), {40, 40, 40, 40});

    Add(atlas, "ui_star", IconCanvas(128, [](cairo_t* c) { motif::Star(c); }, 0.86));
    Add(atlas, "ui_star_empty", IconCanvas(128, [](cairo_t* c) { motif::StarSlot(c); }, 0.86));
    Add(atlas, "ui_lock", Icon(64, [](cairo_t* c) { motif::Padlock(c); }));
    Add(atlas, "ui_badge_new", NewBadge());
    Add(atlas, "ui_reddot", RedDot());
    Add(atlas, "ui_finger", Icon(112, motif::Pointer));
    Add(atlas, "ui_pin", Icon(96, motif::Pin));
    Add(atlas, "ui_here", HereMarker());
    Add(atlas, "ui_avatar_frame", AvatarFrame());
    Add(atlas, "ui_level_btn", LevelButton(false));
    Add(atlas, "ui_level_btn_locked", LevelButton(true));
    Add(atlas, "ui_daily_slot", DailySlot(Sky), {36, 36, 36, 36});
    Add(atlas, "ui_daily_slot_today", DailySlot(Gold), {36, 36, 36, 36});
    Add(atlas, "ui_daily_stamp", Stamp());
    Add(atlas, "ui_mark_received", Icon(64, [](cairo_t* c) {
        DrawShape(c, [](cairo_t* p) { CirclePath(p, 0, 0, 44); }, {Green, 6});
        MotifScope tick(c, 0, 2, 62);
        motif::Tick(c);
    }));
    Add(atlas, "ui_spinner", Spinner());
    Add(atlas, "ui_glow", Glow(128, WithAlpha(Hex(0xfff3b0), 0.9)));
    Add(atlas, "ui_rays", Rays());
    atlas.Write(out);
}

}  // namespace artgen
