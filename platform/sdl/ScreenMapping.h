#pragma once
// World space (reference units, y up, origin at the screen centre) to screen
// pixels (y down), as the canvas scaler sets it.

#include "platform/core/Math.h"
#include "platform/sdl/DrawList.h"
#include "platform/ui/RectTransform.h"

namespace engine::sdl {

struct ScreenMapping {
    float scale = 1.0f;  // pixels per unit
    Vec2 centre;         // where the world origin lands

    Vec2 ToScreen(Vec2 world) const { return {centre.x + world.x * scale, centre.y - world.y * scale}; }
    // A world rectangle as whole screen pixels covering it.
    ClipRect ToScreen(const ui::Rect& world) const;
};

}  // namespace engine::sdl
