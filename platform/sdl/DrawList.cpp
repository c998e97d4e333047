#include "platform/sdl/DrawList.h"

namespace engine::sdl {

void DrawList::Add(const std::shared_ptr<const Texture>& texture, const std::optional<ClipRect>& clip,
                   const std::vector<DrawVertex>& vertices, const std::vector<int>& indices) {
    if (vertices.empty() || indices.size() < 3) return;
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().clip != clip) {
        batches_.push_back({texture, clip, {}, {}});
    }
    DrawBatch& batch = batches_.back();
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

size_t DrawList::TriangleCount() const {
    size_t n = 0;
    for (const DrawBatch& b : batches_) n += b.indices.size() / 3;
    return n;
}

}  // namespace engine::sdl
