#include "platform/render/StripMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

Vec2 Normalised(Vec2 v) {
    const float length = v.Length();
    return length > 1e-6f ? v / length : Vec2{0.0f, 0.0f};
}

// To the right of the direction of travel (y up), so u/v land on the same
// sides as they always did.
Vec2 Perpendicular(Vec2 v) { return {v.y, -v.x}; }

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

void BuildStrip(const std::vector<StripPoint>& points, Vec2 uvMin, Vec2 uvMax, Mesh& out) {
    const size_t n = points.size();
    if (n < 2) return;
    const uint32_t first = static_cast<uint32_t>(out.VertexCount());
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = points[i].position;
        const Vec2 before = i > 0 ? p - points[i - 1].position : Vec2{};
        const Vec2 after = i + 1 < n ? points[i + 1].position - p : Vec2{};
        const Vec2 inDir = Normalised(i > 0 ? before : after);
        const Vec2 outDir = Normalised(i + 1 < n ? after : before);
        Vec2 normal = Perpendicular(Normalised(inDir + outDir));
        if (normal.Length() < 0.5f) normal = Perpendicular(inDir);  // a full turn back
        // Mitre: keep the strip's width across both segments, within reason at sharp turns.
        const float cosHalf = std::fabs(Dot(normal, Perpendicular(inDir)));
        const float miter = 1.0f / std::max(cosHalf, 0.5f);
        const Vec2 offset = normal * (points[i].width * 0.5f * miter);
        const float u = Lerp(uvMin.x, uvMax.x, static_cast<float>(i) / static_cast<float>(n - 1));
        out.AddVertex(p + offset, points[i].color, {u, uvMin.y});
        out.AddVertex(p - offset, points[i].color, {u, uvMax.y});
        if (i + 1 < n) {
            const uint32_t a = first + static_cast<uint32_t>(i * 2);
            out.AddTriangle(a, a + 1, a + 3);
            out.AddTriangle(a + 3, a + 2, a);
        }
    }
}

}  // namespace engine::render
