#pragma once
// Where a node is on the screen, for taps by node path: the centre of its
// rect (its position for a node without a rect), in screen pixels, y down.

#include "platform/core/Math.h"

#include <optional>

namespace engine {
class Node;
}

namespace engine::ui {

// nullopt when the node is not active in the hierarchy.
std::optional<Vec2> ScreenPointOf(const Node& node);

}  // namespace engine::ui
