// Match-3 board extras: the animator controllers of blocks and terrain
// (rest, hint, landing, clear with its end event; the jelly wobble) and the
// frame drawn behind the board.

#include "tools/artgen/ArtCanvas.h"
#include "tools/artgen/Colour.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Sheets.h"

#include <nlohmann/json.hpp>

namespace artgen {
namespace {

using nlohmann::ordered_json;
using namespace palette;

// Builds an array of two-element arrays in the order given. `time` is a double, so nlohmann reads
// each pair as an array and not as a named member: {{0, 1}, {0.4, 1.14}} becomes [[0.0, 1], [0.4,
// 1.14]].
ordered_json Keys(std::initializer_list<std::pair<double, ordered_json>> keys) {
    ordered_json out = ordered_json::array();
    for (const auto& [time, value] : keys) out.push_back({time, value});
    return out;
}

// Both inner pairs begin with a string, so the braces make a JSON object. `ordered_json` keeps
// "property" ahead of "keys" in the written text.
ordered_json Track(const char* property, ordered_json keys) { return {{"property", property}, {"keys", std::move(keys)}}; }

ordered_json BlockController() {
    // A single key at time 0 holds a value for the whole state. The four block states each carry
    // both a scale and an alpha track, because Block_Eliminate ends with both at 0 and a state
    // without one of them would not say what to return to.
    ordered_json rest = {{"name", "Block_Normal"}, {"length", 1}, {"loop", true},
                         {"tracks", {Track("scale", Keys({{0, 1}})), Track("alpha", Keys({{0, 1}}))}}};
    // The pulse peaks halfway, at 0.4 of 0.8, and its first and last keys are equal, so the loop
    // repeats without a jump.
    ordered_json tips = {{"name", "Block_Tips"}, {"length", 0.8}, {"loop", true},
                         {"tracks", {Track("scale", Keys({{0, 1}, {0.4, 1.14}, {0.8, 1}})), Track("alpha", Keys({{0, 1}}))}}};
    // Squash, then a smaller rebound. One component grows while the other shrinks, so the area
    // stays near 1: 1.1 x 0.86 is about 0.95, then 0.95 x 1.06 about 1.01. There is no loop entry,
    // and the last key returns to 1, the resting scale.
    ordered_json down = {{"name", "Block_Down"}, {"length", 0.24},
                         {"tracks", {Track("scale", Keys({{0, ordered_json::array({1, 1})},
                                                          {0.08, ordered_json::array({1.1, 0.86})},
                                                          {0.16, ordered_json::array({0.95, 1.06})},
                                                          {0.24, ordered_json::array({1, 1})}})),
                                     Track("alpha", Keys({{0, 1}}))}}};
    // The clear's end event completes the clear: the block is recycled then.
    ordered_json clear = {{"name", "Block_Eliminate"}, {"length", 0.3},
                          {"tracks", {Track("scale", Keys({{0, 1}, {0.1, 1.22}, {0.3, 0}})),
                                      Track("alpha", Keys({{0, 1}, {0.15, 1}, {0.3, 0}}))}},
                          {"events", {{{"time", 0.3}, {"method", "blockClearCall"}}}}};
    // The default has to match the name of a state in the list. In the clear, the length, the last
    // keys and the event all sit at 0.3, so a change to its duration must move them together.
    return {{"default", "Block_Normal"}, {"states", {rest, tips, down, clear}}};
}

ordered_json TerrainController() {
    ordered_json idle = {{"name", "Terrain_Idle"}, {"length", 1}, {"loop", true}, {"tracks", {Track("scale", Keys({{0, 1}}))}}};
    // The wobble leans one way at 0.3 and the other at 0.9, passing through the rest shape at 0.6.
    // Starting and ending on (1, 1) keeps the loop seamless.
    ordered_json jelly = {{"name", "Terrain_Jelly"}, {"length", 1.2}, {"loop", true},
                          {"tracks", {Track("scale", Keys({{0, ordered_json::array({1, 1})},
                                                           {0.3, ordered_json::array({1.05, 0.95})},
                                                           {0.6, ordered_json::array({1, 1})},
                                                           {0.9, ordered_json::array({0.96, 1.04})},
                                                           {1.2, ordered_json::array({1, 1})}}))}}};
    return {{"default", "Terrain_Idle"}, {"states", {idle, jelly}}};
}

// A soft candy-pink tray with a white rim: the board's cells sit on it.
ArtCanvas BoardFrame() {
    constexpr int kSize = 400;
    ArtCanvas canvas(kSize, kSize);
    cairo_t* cr = canvas.Context();
    cairo_new_path(cr);
    // The inset of 8 leaves room for the rim: a stroke 10 wide is centred on the path and reaches
    // 5 outside it, so 3 pixels stay clear at the canvas edge.
    RoundedRectPath(cr, 8, 8, kSize - 16, kSize - 16, 40);
    FillVertical(cr, WithAlpha(Hex(0xffe3f3), 0.92), WithAlpha(Hex(0xffc2e4), 0.92));
    // The wide dark stroke goes first and the white one, 5 wide, on top of the same path, which
    // leaves a dark line of 2.5 on both sides of the white.
    StrokeKeep(cr, WithAlpha(Hex(0xd9559f), 0.9), 10);
    StrokeKeep(cr, White, 5);
    cairo_new_path(cr);
    return canvas;
}

}  // namespace

void BuildEliminateSheet(AssetWriter& out) {
    out.WriteText("Eliminate/Anim/block.json", BlockController().dump(1));
    out.WriteText("Eliminate/Anim/terrain.json", TerrainController().dump(1));
    out.WritePng("Eliminate/Sprite/board_frame", BoardFrame());
}

}  // namespace artgen
