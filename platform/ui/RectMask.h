#pragma once
// Clips the graphics below it (its own node included) to its rect: the
// renderer draws them inside the clip rectangle and taps outside it miss them.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

#include <optional>

namespace engine::ui {

class RectMask final : public Component {
public:
    // The mask's rect in world space.
    ui::Rect WorldRect() const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Intersection of the enabled masks on `node` and above (world space).
    static std::optional<ui::Rect> ClipFor(const Node& node);
    // False when a mask on `node` or above leaves the point outside.
    static bool PassesMasks(const Node& node, Vec2 screen);

};

}  // namespace engine::ui
