#pragma once
// A strip of quads through a polyline (lines and trails): joints mitred,
// clamped at sharp turns; the texture rect stretches along the strip (u)
// and across it (v). Points, widths and the mesh are in world units.

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace engine::render {

struct StripPoint {
    Vec2 position;
    float width = 1.0f;
    Color color;
};

// Appends nothing for fewer than two points.
void BuildStrip(const std::vector<StripPoint>& points, Vec2 uvMin, Vec2 uvMax, Mesh& out);

}  // namespace engine::render
