// Match-3 effects: a few shapes the shared particle textures lack (a lightning
// band, a swirl, a four-point flare, a rope bit) and the animator controllers
// of the pooled object effects. Every blast clip ends by hiding its object
// (the pool takes a hidden member back); the idle states loop on specials.

#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <string>

namespace artgen {
namespace {

using nlohmann::ordered_json;
using namespace palette;

constexpr double kPi = std::numbers::pi;

// A horizontal band of jagged light, white so the images tint it; stretches sideways.
ArtCanvas Bolt() {
    ArtCanvas canvas(96, 64);
    cairo_t* cr = canvas.Context();
    // Fades from clear at the top edge to 0.55 at y = 32 and back to clear, so the band has no
    // hard edge above or below.
    cairo_pattern_t* glow = cairo_pattern_create_linear(0, 0, 0, 64);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.5, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this releases just the local one.
    cairo_pattern_destroy(glow);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Two passes over the same zigzag: a wide, slightly see-through one for the glow, then a
    // narrow solid core on top. The stroke clears the path, so it is rebuilt in each pass.
    for (auto [width, alpha] : {std::pair{9.0, 0.8}, {4.0, 1.0}}) {
        cairo_move_to(cr, 0, 32);
        const double ys[] = {22, 40, 26, 38, 24, 42, 30, 32};
        // Eight steps of 12 cross the full width of 96. The last height equals the starting 32, so
        // the line leaves at the level it entered.
        for (int i = 0; i < 8; ++i) cairo_line_to(cr, 12.0 * (i + 1), ys[i]);
        cairo_set_line_width(cr, width);
        SetColour(cr, WithAlpha(White, alpha));
        cairo_stroke(cr);
    }
    return canvas;
}

// Three comma arcs around a centre: the reshuffle's whirl.
ArtCanvas Swirl() {
    ArtCanvas canvas(160, 160);
    cairo_t* cr = canvas.Context();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int arm = 0; arm < 3; ++arm) {
        const double turn = arm * 2.0 * kPi / 3.0;
        for (int i = 0; i < 24; ++i) {
            // Dividing by 23 rather than 24 makes t reach exactly 1 on the last of the 24 points.
            const double t = i / 23.0;
            // An arm sweeps 288 degrees while its radius grows from 14 to 70. With half of the 12
            // wide stroke added it reaches 76, which still fits the 80 from centre to edge.
            const double a = turn + t * 1.6 * kPi;
            const double r = 14 + 56 * t;
            const double x = 80 + r * std::cos(a), y = 80 + r * std::sin(a);
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_set_line_width(cr, 12);
        SetColour(cr, WithAlpha(White, 0.95));
        cairo_stroke(cr);
    }
    return canvas;
}

// A soft four-point flare for flashes and landing sparkles.
ArtCanvas Flare() {
    ArtCanvas canvas(96, 96);
    cairo_t* cr = canvas.Context();
    // A round glow that fades out completely at radius 30 lies under the star, whose points reach
    // beyond it.
    CirclePath(cr, 48, 48, 30);
    FillRadial(cr, 48, 48, 30, WithAlpha(White, 0.9), WithAlpha(White, 0.0));
    // Drops the disc's path so it is not filled a second time with the star.
    cairo_new_path(cr);
    StarPath(cr, 48, 48, 46, 6, 4);
    FillRadial(cr, 48, 48, 46, White, WithAlpha(White, 0.2));
    return canvas;
}

// A short twisted rope piece (tinted tan by its particles).
ArtCanvas RopeBit() {
    ArtCanvas canvas(40, 20);
    cairo_t* cr = canvas.Context();
    RoundedRectPath(cr, 2, 3, 36, 14, 7);
    FillVertical(cr, White, Hex(0xd8d0c8));
    StrokeKeep(cr, WithAlpha(Hex(0x6b4a2a), 0.8), 2);
    cairo_new_path(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, WithAlpha(Hex(0x6b4a2a), 0.7));
    // Four slanted strands start at x = 8, 16, 24 and 32. The last ends at 37, just inside the
    // rope's right edge at 38.
    for (int x = 8; x < 36; x += 8) {
        cairo_move_to(cr, x, 4);
        cairo_line_to(cr, x + 5, 16);
    }
    cairo_stroke(cr);
    return canvas;
}

// ---- controllers

ordered_json Keys(std::initializer_list<std::pair<double, ordered_json>> keys) {
    // Starts as an explicit array so that an empty list is still written as a list and not as
    // null. An entry becomes a [time, value] pair; the value may be a number, a flag, a colour
    // string or an array for separate x and y scale.
    ordered_json out = ordered_json::array();
    for (const auto& [time, value] : keys) out.push_back({time, value});
    return out;
}

// A list of pairs that begin with strings becomes a JSON object, here one animated property of one
// named part. The ordered type keeps the members in the order written.
ordered_json Track(const char* path, const char* property, ordered_json keys) {
    return {{"path", path}, {"property", property}, {"keys", std::move(keys)}};
}

// Visible from `from` to `to`, in seconds. On(1.0, 1.3) gives false at 0, true at 1.0 and false at
// 1.3. With `from` at 0 the first two keys share the same time, which is why the first one must
// then be true as well.
ordered_json On(double from, double to) { return Keys({{0, from == 0}, {from, true}, {to, false}}); }
ordered_json Shown() { return Keys({{0, true}}); }
ordered_json Hidden() { return Keys({{0, false}}); }

// A clip that does not loop and hides its object at its end.
ordered_json Blast(const char* name, double length, ordered_json tracks) {
    // The event time is the clip length, so `length` has to cover the latest key in the tracks or
    // the object would go before they finish. The extra braces make `events` a list holding one
    // event.
    return {{"name", name}, {"length", length}, {"tracks", std::move(tracks)},
            {"events", {{{"time", length}, {"method", "animationComplete"}}}}};
}

// Loops and carries no completion event, so it does not end by itself. Tracks should finish on the
// value they start with, or the part jumps at each wrap.
ordered_json Idle(const char* name, double length, ordered_json tracks) {
    return {{"name", name}, {"length", length}, {"loop", true}, {"tracks", std::move(tracks)}};
}

// `defaultState` must match the name of one of the states letter for letter.
ordered_json Controller(const char* defaultState, ordered_json states) {
    return {{"default", defaultState}, {"states", std::move(states)}};
}

// The idle halo of a special: a soft glow that breathes under the candy.
ordered_json HaloTracks(double length) {
    return {Track("halo", "active", Shown()),
            Track("halo", "alpha", Keys({{0, 0.45}, {length / 2, 0.85}, {length, 0.45}})),
            Track("halo", "scale", Keys({{0, 1.0}, {length / 2, 1.15}, {length, 1.0}}))};
}

// Row or column lightning: the band shoots out from the special both ways.
ordered_json Lightning() {
    // The idle clip hides the parts that belong to the shot, and the shot hides the halo and
    // stripe, so switching state leaves nothing behind from the other one.
    ordered_json idle = HaloTracks(0.8);
    idle.push_back(Track("beam", "active", Hidden()));
    idle.push_back(Track("core", "active", Hidden()));
    idle.push_back(Track("sparks", "active", Hidden()));
    idle.push_back(Track("stripe", "active", Shown()));
    idle.push_back(Track("stripe", "alpha", Keys({{0, 0.3}, {0.4, 0.8}, {0.8, 0.3}})));
    // The beam opens from 0.05 to full width in 0.12 seconds, then thins to a fifth of its height
    // while it fades from 0.25 on. The last keys fall at 0.5, the length given to Blast below.
    ordered_json shot = {Track("halo", "active", Hidden()), Track("stripe", "active", Hidden()),
                         Track("beam", "active", Shown()),
                         Track("beam", "scale", Keys({{0, ordered_json::array({0.05, 1.4})},
                                                       {0.12, ordered_json::array({1.0, 1.0})},
                                                       {0.5, ordered_json::array({1.0, 0.2})}})),
                         Track("beam", "alpha", Keys({{0, 1}, {0.25, 1}, {0.5, 0}})),
                         Track("core", "active", Shown()),
                         Track("core", "scale", Keys({{0, 0.4}, {0.1, 1.6}, {0.4, 0.6}})),
                         Track("core", "alpha", Keys({{0, 1}, {0.4, 0}})),
                         Track("sparks", "active", On(0, 0.5))};
    return Controller("lightningBomb_idle", {Idle("lightningBomb_idle", 0.8, idle), Blast("lightningBomb_shoting", 0.5, shot)});
}

// Both beams run the same keys with no rotation track, so their directions have to come from the
// objects themselves. There is no idle state: the blast is the default. Keep the two sets of keys
// alike or the arms drift apart.
ordered_json CrossLightning() {
    ordered_json cross = {Track("beamH", "scale", Keys({{0, ordered_json::array({0.05, 1.5})},
                                                         {0.15, ordered_json::array({1.0, 1.0})},
                                                         {0.8, ordered_json::array({1.0, 0.2})}})),
                          Track("beamH", "alpha", Keys({{0, 1}, {0.45, 1}, {0.8, 0}})),
                          Track("beamV", "scale", Keys({{0, ordered_json::array({0.05, 1.5})},
                                                         {0.15, ordered_json::array({1.0, 1.0})},
                                                         {0.8, ordered_json::array({1.0, 0.2})}})),
                          Track("beamV", "alpha", Keys({{0, 1}, {0.45, 1}, {0.8, 0}})),
                          Track("core", "scale", Keys({{0, 0.3}, {0.15, 2.2}, {0.8, 0.8}})),
                          Track("core", "alpha", Keys({{0, 1}, {0.8, 0}})),
                          Track("sparks", "active", On(0, 0.8))};
    return Controller("lightningBomb_crossShoting", {Blast("lightningBomb_crossShoting", 0.8, cross)});
}

// The wrapped candy: a ring that turns while idle, a flash and shock ring when it goes.
ordered_json Fuze(const char* blast, double reach, bool withIdle) {
    ordered_json boom = {Track("flash", "active", Shown()),
                         Track("flash", "scale", Keys({{0, 0.3}, {0.15, reach * 0.8}, {0.6, reach}})),
                         Track("flash", "alpha", Keys({{0, 1}, {0.2, 0.9}, {0.6, 0}})),
                         Track("ring", "active", Shown()),
                         Track("ring", "scale", Keys({{0, 0.2}, {0.45, reach}})),
                         Track("ring", "alpha", Keys({{0, 1}, {0.3, 0.8}, {0.5, 0}})),
                         Track("sparks", "active", On(0, 0.6))};
    ordered_json states = ordered_json::array();
    if (withIdle) {
        // Halo and spin are used by the idle clip alone, so the blast needs to hide them only when
        // that clip exists.
        boom.push_back(Track("halo", "active", Hidden()));
        boom.push_back(Track("spin", "active", Hidden()));
        ordered_json idle = HaloTracks(1.0);
        for (const char* part : {"flash", "ring", "sparks"}) idle.push_back(Track(part, "active", Hidden()));
        idle.push_back(Track("spin", "active", Shown()));
        // Half a turn per loop: the wrap from -180 back to 0 goes unseen only if the part looks
        // the same turned upside down.
        idle.push_back(Track("spin", "rotation", Keys({{0, 0}, {1.0, -180}})));
        states.push_back(Idle("fuzeBomb_idle", 1.0, idle));
    }
    states.push_back(Blast(blast, 0.6, boom));
    return Controller(withIdle ? "fuzeBomb_idle" : blast, states);
}

// Six colours at fifths of the length, ending on the pink they began with so that a looping clip
// wraps smoothly. For 1.2 the keys fall at 0, 0.24, 0.48, 0.72, 0.96 and 1.2.
ordered_json Rainbow(double length) {
    return Keys({{0, "#ff5fa2"}, {length * 0.2, "#ffb347"}, {length * 0.4, "#fff066"}, {length * 0.6, "#6cf08a"},
                 {length * 0.8, "#6cc8ff"}, {length, "#ff5fa2"}});
}

// The colour bomb gathers a rainbow for a second, then bursts.
ordered_json ColourBomb() {
    ordered_json idle = HaloTracks(1.2);
    // Adds colour to the halo on top of the alpha and scale tracks it already has; the length must
    // match the idle clip's 1.2.
    idle.push_back(Track("halo", "color", Rainbow(1.2)));
    for (const char* part : {"flash", "ring", "sparks", "charge"}) idle.push_back(Track(part, "active", Hidden()));
    // Two phases on one clock. The charge spins one and a half turns, swells until 0.9 and shrinks
    // sharply by 1.0; at that moment flash and ring are switched on and their own keys begin.
    // Moving the 1.0 mark means moving it in these tracks together. Sparks start at 0.95 to bridge
    // the change.
    ordered_json boom = {Track("halo", "active", Hidden()),
                         Track("charge", "active", On(0, 1.0)),
                         Track("charge", "rotation", Keys({{0, 0}, {1.0, 540}})),
                         Track("charge", "scale", Keys({{0, 0.6}, {0.9, 1.4}, {1.0, 0.4}})),
                         Track("charge", "color", Rainbow(1.0)),
                         Track("flash", "active", On(1.0, 1.3)),
                         Track("flash", "scale", Keys({{1.0, 0.8}, {1.3, 6.5}})),
                         Track("flash", "alpha", Keys({{1.0, 1}, {1.3, 0}})),
                         Track("ring", "active", On(1.0, 1.3)),
                         Track("ring", "scale", Keys({{1.0, 0.5}, {1.3, 6.0}})),
                         Track("ring", "color", Keys({{1.0, "#fff066"}, {1.3, "#ff5fa2"}})),
                         Track("ring", "alpha", Keys({{1.0, 1}, {1.3, 0}})),
                         Track("sparks", "active", On(0.95, 1.3))};
    return Controller("colorBomb_idle", {Idle("colorBomb_idle", 1.2, idle), Blast("colorBomb_explore", 1.3, boom)});
}

// The board-wide clear: a rainbow gathers over the board and washes it white.
ordered_json ScreenClear() {
    // The flash is switched on at 0.95 with alpha 0 and peaks at 1.1, so it rises while the swirl
    // is collapsing and covers its disappearance at 1.0. Its fade to 2.0 sets the length of the
    // clip.
    ordered_json boom = {Track("swirl", "active", On(0, 1.0)),
                         Track("swirl", "rotation", Keys({{0, 0}, {1.0, 720}})),
                         Track("swirl", "scale", Keys({{0, 0.5}, {0.8, 3.0}, {1.0, 0.6}})),
                         Track("swirl", "color", Rainbow(1.0)),
                         Track("flash", "active", On(0.95, 2.0)),
                         Track("flash", "alpha", Keys({{0.95, 0}, {1.1, 0.85}, {2.0, 0}})),
                         Track("ring", "active", On(1.0, 1.6)),
                         Track("ring", "scale", Keys({{1.0, 0.5}, {1.6, 9.0}})),
                         Track("ring", "alpha", Keys({{1.0, 1}, {1.6, 0}})),
                         Track("sparks", "active", On(1.0, 2.0))};
    return Controller("explorsion", {Blast("explorsion", 2.0, boom)});
}

ordered_json Shuffle() {
    // Swirl and glow fade in by 0.3, hold at 0.6 until 1.6 and are gone at 2.0, in step with the
    // growing and shrinking of the first track. The swirl makes two and a half turns, the opposite
    // way to the one in ScreenClear.
    ordered_json whirl = {Track("", "scale", Keys({{0, 0.1}, {0.3, 1.2}, {1.6, 1.0}, {2.0, 0.2}})),
                          Track("swirl", "rotation", Keys({{0, 0}, {2.0, -900}})),
                          Track("swirl", "color", Rainbow(2.0)),
                          Track("swirl", "alpha", Keys({{0, 0.2}, {0.3, 0.6}, {1.6, 0.6}, {2.0, 0}})),
                          Track("glow", "alpha", Keys({{0, 0}, {0.3, 0.6}, {1.6, 0.6}, {2.0, 0}}))};
    return Controller("Shuffle", {Blast("Shuffle", 2.0, whirl)});
}

// The flying point twinkles while it flies; its flight hides it.
ordered_json FlyPoint() {
    // A full turn and a scale that returns to 1.0 make the 0.6 second loop seamless, however long
    // the flight takes.
    ordered_json twinkle = {Track("star", "rotation", Keys({{0, 0}, {0.6, 360}})),
                            Track("star", "scale", Keys({{0, 1.0}, {0.3, 1.3}, {0.6, 1.0}}))};
    return Controller("flyTarget_fly", {Idle("flyTarget_fly", 0.6, twinkle)});
}

}  // namespace

// Writes the texture atlas first, then one JSON file per controller. The name given to `write` is
// the file name, separate from the state names inside: fuzeBomblv2, for example, holds the state
// fuzeBomb_LV2_explosion.
void BuildEffectSheet(AssetWriter& out) {
    SpriteAtlas atlas("Eliminate/SpriteAtlas/EffectPacker");
    // Borders of 24 on the 96 wide image leave a middle of 48 to stretch, so the ends of the bolt
    // keep their shape.
    atlas.Add("vfx_bolt", Bolt(), {24, 0, 24, 0});
    atlas.Add("vfx_swirl", Swirl());
    atlas.Add("vfx_flare", Flare());
    atlas.Add("vfx_rope", RopeBit());
    atlas.Write(out);

    // Holds `out` by reference, which is fine as the lambda is used only within this call. dump(1)
    // writes indented text with one space per level.
    const auto write = [&out](const std::string& name, const ordered_json& controller) {
        out.WriteText("Eliminate/Anim/VFX/" + name + ".json", controller.dump(1));
    };
    write("lightningBomb", Lightning());
    write("lightningBomb_Cross", CrossLightning());
    // The two wrapped candy effects share one builder: the first has an idle state and a reach of
    // 4.6, the second is a blast alone with a reach of 6.4.
    write("fuzeBomb", Fuze("fuzeBomb_explosion", 4.6, true));
    write("fuzeBomblv2", Fuze("fuzeBomb_LV2_explosion", 6.4, false));
    write("colorBomb", ColourBomb());
    write("screenColorBomb", ScreenClear());
    write("Shuffle", Shuffle());
    write("flyTarget", FlyPoint());
}

}  // namespace artgen
