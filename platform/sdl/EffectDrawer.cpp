/*
 * Turns particle systems, lines and trails into indexed triangles in screen space and hands each
 * effect to the DrawList as one batch. Particles become separate quads straight away, while lines
 * and trails are first copied into points_ and then share DrawStrip, which builds a mitred band.
 * All three paths reuse the same member vectors as scratch space and clear them before filling, so
 * nothing carries over from one effect to the next and one drawer must not draw two effects at the
 * same time.
 */
#include "platform/sdl/EffectDrawer.h"

#include "platform/anim/LineRenderer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/core/Node.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Callers treat a null result as "no sprite": they then use the full 0..1 UV range and pass a null
// texture.
std::shared_ptr<const Sprite> SpriteFor(const std::string& reference) {
    if (reference.empty()) return nullptr;
    return SpriteLibrary::Get().Resolve(reference);
}

// A vector too short to have a direction gives zero instead of a division by almost nothing.
// DrawStrip relies on this when two points coincide or two directions cancel.
Vec2 Normalised(Vec2 v) {
    const float length = v.Length();
    return length > 1e-6f ? v / length : Vec2{0.0f, 0.0f};
}

Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

}  // namespace

void EffectDrawer::Draw(anim::ParticleSystem& system, const ScreenMapping& mapping, DrawList& out) {
    if (system.ParticleCount() == 0) return;
    const auto sprite = SpriteFor(system.SpriteReference());
    const Vec2 uvMin = sprite ? sprite->UvMin() : Vec2{0.0f, 0.0f};
    const Vec2 uvMax = sprite ? sprite->UvMax() : Vec2{1.0f, 1.0f};
    // Local particles grow and shrink with their node; world ones keep their size.
    const float scale = system.Space() == anim::SimulationSpace::Local
                            ? std::fabs(system.GetNode().LossyScale().x)
                            : 1.0f;
    vertices_.clear();
    indices_.clear();
    for (const anim::Particle& p : system.Particles()) {
        // Invisible particles add no vertices, so the batch can end up smaller than
        // ParticleCount() suggests.
        if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
        const Vec2 centre = mapping.ToScreen(system.WorldPositionOf(p).xy());
        // Half the edge length in screen units: size 0.5 on a node scaled by 2, with 100 screen
        // units per world unit, gives 50.
        const float half = p.size * scale * mapping.scale * 0.5f;
        const int first = static_cast<int>(vertices_.size());
        // The four corners go round the quad in order, with the larger screen y taking uvMax.y.
        // The index pattern below depends on this order.
        vertices_.push_back({{centre.x - half, centre.y + half}, p.color, {uvMin.x, uvMax.y}});
        vertices_.push_back({{centre.x - half, centre.y - half}, p.color, {uvMin.x, uvMin.y}});
        vertices_.push_back({{centre.x + half, centre.y - half}, p.color, {uvMax.x, uvMin.y}});
        vertices_.push_back({{centre.x + half, centre.y + half}, p.color, {uvMax.x, uvMax.y}});
        // Indices count from the start of the shared vertex array, so each quad is shifted by its
        // first vertex: the second quad uses 4, 5, 6 and 6, 7, 4.
        indices_.insert(indices_.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    out.Add(sprite ? sprite->texture : nullptr, std::nullopt, vertices_, indices_);
}

void EffectDrawer::Draw(const anim::LineRenderer& line, const ScreenMapping& mapping, DrawList& out) {
    const std::vector<Vec3> world = line.WorldPositions();
    points_.clear();
    for (size_t i = 0; i < world.size(); ++i) {
        const int index = static_cast<int>(i);
        points_.push_back({world[i].xy(), line.WidthAt(index), line.ColorAt(index)});
    }
    DrawStrip(points_, line.Material(), mapping, out);
}

void EffectDrawer::Draw(const anim::TrailRenderer& trail, const ScreenMapping& mapping, DrawList& out) {
    points_.clear();
    for (const anim::TrailPoint& p : trail.Points()) {
        points_.push_back({p.position.xy(), trail.WidthAt(p), trail.ColorAt(p)});
    }
    DrawStrip(points_, trail.Material(), mapping, out);
}

// Each point yields two vertices, one on either side, and neighbouring segments share them, so the
// joints have no gaps. Fewer than two points make no segment, and returning early also keeps the
// division by n - 1 valid.
void EffectDrawer::DrawStrip(const std::vector<StripPoint>& points, const std::string& spriteReference,
                             const ScreenMapping& mapping, DrawList& out) {
    if (points.size() < 2) return;
    const auto sprite = SpriteFor(spriteReference);
    const Vec2 uvMin = sprite ? sprite->UvMin() : Vec2{0.0f, 0.0f};
    const Vec2 uvMax = sprite ? sprite->UvMax() : Vec2{1.0f, 1.0f};
    const size_t n = points.size();
    vertices_.clear();
    indices_.clear();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = mapping.ToScreen(points[i].position);
        // Directions are taken after mapping to the screen, so the width is measured at right
        // angles to the line as it is seen. An end point has just one segment, which then serves
        // as both its incoming and outgoing direction.
        const Vec2 before = i > 0 ? p - mapping.ToScreen(points[i - 1].position) : Vec2{};
        const Vec2 after = i + 1 < n ? mapping.ToScreen(points[i + 1].position) - p : Vec2{};
        const Vec2 inDir = Normalised(i > 0 ? before : after);
        const Vec2 outDir = Normalised(i + 1 < n ? after : before);
        // The sum of the two unit directions bisects the turn, and its perpendicular is the line
        // along which both segments' edges meet. The result has length 1, or 0 when the directions
        // cancel, so 0.5 tells the two cases apart.
        Vec2 normal = Perpendicular(Normalised(inDir + outDir));
        if (normal.Length() < 0.5f) normal = Perpendicular(inDir);  // a full turn back
        // Mitre: keep the strip's width across both segments, within reason at sharp turns.
        const float cosHalf = std::fabs(normal.x * Perpendicular(inDir).x + normal.y * Perpendicular(inDir).y);
        // On a right-angle turn cosHalf is about 0.71, so the offset grows by about 1.41 to keep
        // both segments at full width. The floor of 0.5 limits the growth to 2, where an almost
        // reversed line would otherwise shoot out a long spike.
        const float miter = 1.0f / std::max(cosHalf, 0.5f);
        const Vec2 offset = normal * (points[i].width * mapping.scale * 0.5f * miter);
        // The texture advances by point index, not by distance: the third of five points gets the
        // middle of the sprite however unevenly the points are spaced.
        const float u = Lerp(uvMin.x, uvMax.x, static_cast<float>(i) / static_cast<float>(n - 1));
        vertices_.push_back({p + offset, points[i].color, {u, uvMin.y}});
        vertices_.push_back({p - offset, points[i].color, {u, uvMax.y}});
        if (i + 1 < n) {
            // With two vertices per point, segment i starts at vertex 2i. Segment 1 joins vertices
            // 2 and 3 to 4 and 5 with the triangles 2, 3, 5 and 5, 4, 2.
            const int a = static_cast<int>(i * 2);
            indices_.insert(indices_.end(), {a, a + 1, a + 3, a + 3, a + 2, a});
        }
    }
    out.Add(sprite ? sprite->texture : nullptr, std::nullopt, vertices_, indices_);
}

}  // namespace engine::sdl
