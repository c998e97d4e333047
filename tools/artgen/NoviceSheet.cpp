// The match-3 tutorial's finger: a press, a slide of one cell along its own
// x and a lift (turned and mirrored per gesture by the overlay), and a
// double tap.

#include "tools/artgen/Sheets.h"

#include <nlohmann/json.hpp>

namespace artgen {
namespace {

using nlohmann::ordered_json;

ordered_json Pair(double x, double y) { return ordered_json::array({x, y}); }

ordered_json SlideFinger() {
    // Cells are 80 apart; the fingertip rests on the first, moves to the next.
    ordered_json position = {{0, Pair(-40, 0)}, {0.25, Pair(-40, 0)}, {0.85, Pair(40, 0)}, {1.4, Pair(40, 0)}};
    ordered_json scale = {{0, 1.1}, {0.25, 0.92}, {0.85, 0.92}, {1.05, 1.1}, {1.4, 1.1}};
    ordered_json alpha = {{0, 0}, {0.15, 1}, {1.05, 1}, {1.3, 0}, {1.4, 0}};
    return {{"name", "sliderFinger_H"}, {"length", 1.4}, {"loop", true},
            {"tracks", {{{"property", "position"}, {"keys", position}},
                        {{"property", "scale"}, {"keys", scale}},
                        {{"property", "alpha"}, {"keys", alpha}}}}};
}

ordered_json TapFinger() {
    ordered_json scale = {{0, 1}, {0.15, 0.82}, {0.3, 1}, {0.45, 0.82}, {0.6, 1}, {1.2, 1}};
    ordered_json position = {{0, Pair(0, 0)}, {0.15, Pair(0, 8)}, {0.3, Pair(0, 0)}, {0.45, Pair(0, 8)},
                             {0.6, Pair(0, 0)}, {1.2, Pair(0, 0)}};
    return {{"name", "ZoomFinger"}, {"length", 1.2}, {"loop", true},
            {"tracks", {{{"property", "scale"}, {"keys", scale}},
                        {{"property", "position"}, {"keys", position}},
                        {{"property", "alpha"}, {"keys", {{0, 1}}}}}}};
}

}  // namespace

void BuildNoviceSheet(AssetWriter& out) {
    const ordered_json controller = {{"default", "sliderFinger_H"}, {"states", {SlideFinger(), TapFinger()}}};
    out.WriteText("Eliminate/Anim/finger.json", controller.dump(1));
}

}  // namespace artgen
