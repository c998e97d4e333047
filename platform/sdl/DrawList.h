#pragma once
// What one frame draws, in order: batches of textured, coloured triangles in
// screen pixels (y down), each with an optional clip rectangle. Built from
// the node tree without SDL, submitted by SdlRenderer; consecutive triangles
// with the same texture and clip share a batch.

#include "platform/assets/Texture.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine::sdl {

struct DrawVertex {
    Vec2 position;  // screen pixels, y down
    Color color;
    Vec2 uv;
};

// A clip rectangle in screen pixels, y down from the top edge.
struct ClipRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const ClipRect&) const = default;
};

struct DrawBatch {
    std::shared_ptr<const Texture> texture;  // nullptr: plain colour
    std::optional<ClipRect> clip;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
};

// A quad that is an axis-aligned rectangle on screen with one colour and a
// matching rectangle of texture: drawn as a plain (possibly flipped) copy,
// which every SDL renderer does exactly, where triangles may smear.
struct AxisQuad {
    Vec2 min, max;      // screen rectangle
    Vec2 uvMin, uvMax;  // texture rectangle, top left and bottom right
    bool flipX = false;
    bool flipY = false;
    Color color;
};

// The two triangles at indices[first..first+5] as an AxisQuad, when they are
// one (a, b, c, c, d, a over four corners of a rectangle).
std::optional<AxisQuad> MatchAxisQuad(const DrawBatch& batch, size_t first);

class DrawList {
public:
    // Appends triangles; `indices` refer to `vertices` of this call.
    void Add(const std::shared_ptr<const Texture>& texture, const std::optional<ClipRect>& clip,
             const std::vector<DrawVertex>& vertices, const std::vector<int>& indices);

    const std::vector<DrawBatch>& Batches() const { return batches_; }
    size_t TriangleCount() const;
    void Clear() { batches_.clear(); }

private:
    std::vector<DrawBatch> batches_;
};

}  // namespace engine::sdl
