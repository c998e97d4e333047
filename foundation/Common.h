#pragma once
// Framework helpers: lenient number reading, click binding, canvas fitting
// and the current Unix time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Node;
}

namespace Quon::Kesh {

class Common {
public:
    // Surrounding white space and a sign allowed. Raises std::invalid_argument
    // (after an error line through Debug) on anything else, 1.5 included.
    static int StringToInt(std::string_view numString);
    // Decimal text with optional sign, fraction and exponent. Raises
    // std::invalid_argument on anything else.
    static float StringToFloat(std::string_view numString);

    // Makes `node` clickable (adding a button when it has none); a click
    // calls `callback` with the node. Every call adds one more handler.
    // Nothing happens for a null node.
    using TouchCallback = std::function<void(engine::Node&)>;
    static void BindTouch(engine::Node* node, TouchCallback callback);
    // Renames a present node to `NewName` first.
    static void BindTouch(engine::Node* node, const std::string& NewName, TouchCallback callback);

    // Screens taller than 16:9 fit the canvas by width (match 0), others by
    // height (match 1). Nothing happens without a canvas scaler on `canvas`.
    static void AdaptationScreenCanvas(engine::Node* canvas);

    // Whole seconds since 1970-01-01 00:00:00 UTC, rounded toward zero.
    static int64_t UniversalTimeSecond();
    static int64_t UniversalTimeSecond(std::chrono::system_clock::time_point now);
};

}  // namespace Quon::Kesh
