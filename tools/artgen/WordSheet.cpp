// Match-3 word art: the praise words, "mission complete" and "reward time"
// that the word animations show, and the animator controllers that play them,
// the score pop-up and the win panel's star rating.

#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"
#include "tools/artgen/SpriteAtlas.h"
#include "tools/artgen/TextPainter.h"

#include <nlohmann/json.hpp>

#include <string>

namespace artgen {
namespace {

using namespace palette;

ArtCanvas Word(const char* text, int width, Colour top, Colour bottom) {
    constexpr int kHeight = 150;
    ArtCanvas canvas(width, kHeight);
    cairo_t* cr = canvas.Context();
    TextStyle style;
    style.family = "WenQuanYi Micro Hei";
    style.size = 96;
    style.fill = top;
    style.fillBottom = bottom;
    style.outline = White;
    style.outlineWidth = 26;
    // Dark rim first, then the white one, then the gradient letters.
    TextStyle rim = style;
    rim.outline = Mix(Darker(bottom, 0.5), Ink, 0.4);
    rim.outlineWidth = 40;
    rim.fillBottom.reset();
    rim.fill = rim.outline;
    cairo_save(cr);
    cairo_translate(cr, 0, 5);
    DrawText(cr, text, width / 2.0, kHeight / 2.0, rim, width - 40);
    cairo_restore(cr);
    DrawText(cr, text, width / 2.0, kHeight / 2.0, style, width - 40);
    DrawSparkle(cr, width - 30, 28, 14);
    DrawSparkle(cr, 26, kHeight - 30, 10);
    return canvas;
}

using nlohmann::ordered_json;

constexpr const char* kAtlas = "Eliminate/SpriteAtlas/WordPacker";

// [time, value] pairs of one property of the node (or of the child at `path`).
ordered_json Track(const char* path, const char* property, std::initializer_list<std::pair<double, ordered_json>> keys) {
    ordered_json out = {{"path", path}, {"property", property}, {"keys", ordered_json::array()}};
    for (const auto& [time, value] : keys) out["keys"].push_back({time, value});
    return out;
}

// A praise word: pops in over the board, holds, fades; then the idle state.
ordered_json PraiseState(const char* state, const char* sprite) {
    return {{"name", state}, {"length", 1.3}, {"next", "wordAnim_none"},
            {"tracks", {Track("", "sprite", {{0, std::string(kAtlas) + "#" + sprite}}),
                        Track("", "scale", {{0, 0.3}, {0.15, 1.25}, {0.3, 1}, {1.0, 1}, {1.3, 1.15}}),
                        Track("", "alpha", {{0, 1}, {1.0, 1}, {1.3, 0}})}}};
}

ordered_json WordController() {
    ordered_json states = ordered_json::array();
    states.push_back({{"name", "wordAnim_none"}, {"length", 1}, {"loop", true}, {"tracks", {Track("", "alpha", {{0, 0}})}}});
    for (const auto& [state, sprite] : {std::pair{"wordAnim_str_cjxcw", "word_cjxcw"}, {"wordAnim_str_jcjr", "word_jcjr"},
                                        {"wordAnim_str_gdh", "word_gdh"}, {"wordAnim_str_lh", "word_lh"},
                                        {"wordAnim_str_wa", "word_wa"}})
        states.push_back(PraiseState(state, sprite));
    return {{"default", "wordAnim_none"}, {"states", states}};
}

// "Mission complete" and "reward time": each holds the screen for the 1.1 s
// the win waits on it, its rays turning, then hides itself.
ordered_json SettlementState(const char* state) {
    return {{"name", state}, {"length", 1.1},
            {"tracks", {Track("", "active", {{0, true}, {1.1, false}}),
                        Track("", "alpha", {{0, 0}, {0.12, 1}, {0.9, 1}, {1.1, 0}}),
                        Track("word", "scale", {{0, 0.2}, {0.2, 1.2}, {0.35, 1}}),
                        Track("rays", "rotation", {{0, 0}, {1.1, 50}}),
                        Track("rays", "scale", {{0, 0.4}, {0.3, 1}})}}};
}

ordered_json SettlementController() {
    return {{"default", "settlement_idle"},
            {"states", {{{"name", "settlement_idle"}, {"length", 1}, {"loop", true}},
                        SettlementState("wordAnim_str_wcmb"), SettlementState("wordAnim_str_jlsj")}}};
}

// The score pop-up rises and fades, then hides itself so the pool takes it again.
ordered_json ScorePopupController() {
    ordered_json eject = {{"name", "EjectText_Ani"}, {"length", 0.8},
                          {"tracks", {Track("", "active", {{0, true}, {0.8, false}}),
                                      Track("", "scale", {{0, 0.5}, {0.15, 1.2}, {0.3, 1}}),
                                      Track("TEXT", "position", {{0, ordered_json::array({0, 0})}, {0.8, ordered_json::array({0, 70})}}),
                                      Track("TEXT", "alpha", {{0, 1}, {0.5, 1}, {0.8, 0}})}}};
    return {{"default", "EjectText_Ani"}, {"states", {eject}}};
}

// The win's star rating: the box pops in, then each star drops in from
// large and lands with a shake, one after the other; the pose then stays.
// Stars the score did not earn are hidden, so their landings stay silent.
ordered_json StarRatingController() {
    constexpr double kFirstLanding = 0.55;
    constexpr double kBetween = 0.3;
    constexpr double kFall = 0.2;
    ordered_json tracks = {Track("box", "scale", {{0, 0.2}, {0.18, 1.12}, {0.3, 1}})};
    ordered_json events = ordered_json::array();
    for (int i = 1; i <= 3; ++i) {
        const std::string star = "box/star" + std::to_string(i);
        const double land = kFirstLanding + (i - 1) * kBetween;
        const double start = land - kFall;
        tracks.push_back(Track(star.c_str(), "scale", {{start, 2.4}, {land, 0.88}, {land + 0.1, 1.08}, {land + 0.18, 1}}));
        tracks.push_back(Track(star.c_str(), "alpha", {{start, 0}, {start + 0.08, 1}}));
        tracks.push_back(Track(star.c_str(), "rotation", {{start, -40}, {land, 0}}));
        events.push_back({{"time", land}, {"method", "starShock"}, {"int", i}});
    }
    const double length = kFirstLanding + 2 * kBetween + 0.25;
    events.push_back({{"time", length}, {"method", "animationStop"}});
    ordered_json evaluate = {{"name", "starEvaluate"}, {"length", length}, {"tracks", tracks}, {"events", events}};
    return {{"default", "starEvaluate"}, {"states", {evaluate}}};
}

}  // namespace

void BuildWordSheet(AssetWriter& out) {
    SpriteAtlas atlas(kAtlas);
    // Praise by score, highest first; the state names carry the same tags.
    atlas.Add("word_cjxcw", Word("超级消除王", 600, Hex(0xfff06a), Hex(0xff7a1c)));
    atlas.Add("word_jcjr", Word("精彩绝伦", 520, Hex(0xffb3f0), Hex(0xd03ad0)));
    atlas.Add("word_gdh", Word("干得好", 420, Hex(0xa8ffea), Hex(0x1cb0ff)));
    atlas.Add("word_lh", Word("厉害", 320, Hex(0xd0ff9a), Hex(0x2fb82a)));
    atlas.Add("word_wa", Word("哇", 200, Hex(0xffe0a0), Hex(0xff5a3c)));
    atlas.Add("word_wcmb", Word("完成目标", 520, Hex(0xfff06a), Hex(0xff9a1c)));
    atlas.Add("word_jlsj", Word("奖励时间", 520, Hex(0xffc0d8), Hex(0xff3d7a)));
    atlas.Write(out);
    out.WriteText("Eliminate/Anim/wordAnim.json", WordController().dump(1));
    out.WriteText("Eliminate/Anim/settlement.json", SettlementController().dump(1));
    out.WriteText("Eliminate/Anim/scorePrefab.json", ScorePopupController().dump(1));
    out.WriteText("Eliminate/Anim/starEvaluate.json", StarRatingController().dump(1));
}

}  // namespace artgen
