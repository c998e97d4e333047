#pragma once
// The geometry a UI graphic hands to the renderer: vertices in the node's
// local space (origin at the pivot, y up) and triangles as index triples.

#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine::ui {

struct UiVertex {
    Vec2 position;
    Color color;
    Vec2 uv;  // texture coordinates, v down
};

struct Mesh {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    size_t VertexCount() const { return vertices.size(); }
    uint32_t AddVertex(Vec2 position, Color color, Vec2 uv = {}) {
        vertices.push_back({position, color, uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // Four vertices (bottom left, top left, top right, bottom right) and two
    // triangles; uvMin is the top-left texture coordinate.
    void AddQuad(Vec2 min, Vec2 max, Color color, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
    // The area between an outer rect (left, top, right, bottom) and a hole
    // inside it: the outer corners, then the hole's top left, top right,
    // bottom right and bottom left, and eight triangles round the hole.
    void AddFrame(float left, float top, float right, float bottom, Vec2 holeMin, Vec2 holeMax, Color color);
};

// A component on a graphic's node that edits the mesh after it is built
// (letter spacing, link boxes). Modifiers run in component order.
class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    virtual void ModifyMesh(Mesh& mesh) = 0;
};

}  // namespace engine::ui
