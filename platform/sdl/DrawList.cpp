/*
 * Gathers a frame's triangles into batches and recognises index runs that form a plain rectangle.
 * Add merges only into the last batch, so the order of drawing stays the order of calls. It also
 * rebases indices and drops triangles with indices out of range; MatchAxisQuad relies on that,
 * since it looks up a batch's vertices without checking them.
 */
#include "platform/sdl/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

void DrawList::Add(const std::shared_ptr<const Texture>& texture, const std::optional<ClipRect>& clip,
                   const std::vector<DrawVertex>& vertices, const std::vector<int>& indices) {
    if (vertices.empty() || indices.size() < 3) return;
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip) {
        batches_.push_back({texture, clip, {}, {}});
    }
    DrawBatch& batch = batches_.back();
    // Taken before the vertices are appended: with 4 already in the batch, this call's triangle 0,
    // 1, 2 is stored as 4, 5, 6.
    const int base = static_cast<int>(batch.vertices.size());
    const int count = static_cast<int>(vertices.size());
    batch.vertices.insert(batch.vertices.end(), vertices.begin(), vertices.end());
    // Whole triangles only, and none that point outside this call's vertices.
    const size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        batch.indices.insert(batch.indices.end(), {base + a, base + b, base + c});
    }
}

namespace {

constexpr float kEpsilon = 0.01f;

bool Near(float a, float b) { return std::fabs(a - b) <= kEpsilon; }
bool Near(Vec2 a, Vec2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }
bool NearUv(Vec2 a, Vec2 b) { return std::fabs(a.x - b.x) <= 1e-5f && std::fabs(a.y - b.y) <= 1e-5f; }

}  // namespace

std::optional<AxisQuad> MatchAxisQuad(const DrawBatch& batch, size_t first) {
    const auto& idx = batch.indices;
    // Indices 0, 1, 2, 2, 3, 0 pass: the triangles share the diagonal, and the fourth corner sits
    // at first + 4. A lone last triangle fails the length test.
    if (first + 6 > idx.size() || idx[first + 3] != idx[first + 2] || idx[first + 5] != idx[first]) {
        return std::nullopt;
    }
    const DrawVertex* v[4] = {&batch.vertices[idx[first]], &batch.vertices[idx[first + 1]],
                              &batch.vertices[idx[first + 2]], &batch.vertices[idx[first + 4]]};
    Vec2 min = v[0]->position, max = v[0]->position;
    for (const DrawVertex* p : v) {
        if (!(p->color == v[0]->color)) return std::nullopt;
        min = {std::min(min.x, p->position.x), std::min(min.y, p->position.y)};
        max = {std::max(max.x, p->position.x), std::max(max.y, p->position.y)};
    }
    // Slivers up to 0.01 pixels across are refused, as their corners could not be told apart.
    if (max.x - min.x <= kEpsilon || max.y - min.y <= kEpsilon) return std::nullopt;
    // Each vertex on its own corner; the texture coordinate of every corner.
    const Vec2 corners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    const DrawVertex* at[4] = {};
    for (const DrawVertex* p : v) {
        int k = 0;
        while (k < 4 && !Near(p->position, corners[k])) ++k;
        // Refuses a vertex off the corners or a second one on the same corner. Four vertices
        // passing this fill all four slots, so the reads below never meet a null.
        if (k == 4 || at[k]) return std::nullopt;
        at[k] = p;
    }
    const Vec2 uvTopLeft = at[0]->uv, uvBottomRight = at[2]->uv;
    // Two opposite corners fix the texture rectangle, and the other two must agree with it. A
    // picture turned by a quarter fails here, since flips alone cannot express it.
    if (!NearUv(at[1]->uv, {uvBottomRight.x, uvTopLeft.y}) || !NearUv(at[3]->uv, {uvTopLeft.x, uvBottomRight.y})) {
        return std::nullopt;
    }
    AxisQuad quad;
    quad.min = min;
    quad.max = max;
    // With u 0.8 on the left and 0.3 on the right, flipX is set and the rectangle is stored as 0.3
    // to 0.8, keeping uvMin no larger than uvMax.
    quad.flipX = uvTopLeft.x > uvBottomRight.x;
    quad.flipY = uvTopLeft.y > uvBottomRight.y;
    quad.uvMin = {std::min(uvTopLeft.x, uvBottomRight.x), std::min(uvTopLeft.y, uvBottomRight.y)};
    quad.uvMax = {std::max(uvTopLeft.x, uvBottomRight.x), std::max(uvTopLeft.y, uvBottomRight.y)};
    quad.color = v[0]->color;
    return quad;
}

size_t DrawList::TriangleCount() const {
    size_t n = 0;
    for (const DrawBatch& b : batches_) n += b.indices.size() / 3;
    return n;
}

}  // namespace engine::sdl
