/*
 * Keeps timed world positions behind a node and turns them into a strip whose width and colour
 * depend on age. Record drops expired points, then adds the current position as a fixed point or
 * as a head that the next call replaces. BuildMesh measures ages against the time stored by the
 * last Record, so recording has to come first in a frame. Enabling joins the animation system;
 * disabling or destroying leaves it.
 */
#include "platform/anim/TrailRenderer.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/render/StripMesh.h"
#include "platform/ui/UiJson.h"

#include <algorithm>

namespace engine::anim {

namespace {

// Keeps a point whose age equals the trail time apart from rounding.
constexpr double kEpsilon = 1e-5;

Color LerpColor(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void TrailRenderer::Clear() {
    points_.clear();
    headFollows_ = false;
}

void TrailRenderer::Record(double now) {
    now_ = now;
    const auto old = std::find_if(points_.begin(), points_.end(), [&](const TrailPoint& p) {
        return now - p.time <= static_cast<double>(time_) + kEpsilon;
    });
    // Points are oldest first, so all expired ones sit before the first young enough one. With a
    // time of 1 and now at 5, a point from 3.9 goes and one from 4.0 stays.
    points_.erase(points_.begin(), old);
    // Expiry may have removed the head too, and pop_back on an empty vector is undefined.
    if (points_.empty()) headFollows_ = false;
    // Taking the following head off first makes the distance run from the last fixed point. With a
    // minimum of 0.1 and a point at 0, a node at 0.06 gets a following head; at 0.12 that head is
    // replaced by a fixed point.
    if (headFollows_) {
        points_.pop_back();
        headFollows_ = false;
    }
    if (!emitting_) return;
    const Vec3 here = GetNode().Position();
    const bool farEnough = points_.empty() || (here - points_.back().position).Length() >= minVertexDistance_;
    points_.push_back({here, now});
    headFollows_ = !farEnough;
}

float TrailRenderer::AgeFraction(const TrailPoint& point) const {
    // A zero trail time would divide by zero, so its points count as fully aged.
    if (time_ <= 0.0f) return 1.0f;
    return std::clamp(static_cast<float>((now_ - point.time) / time_), 0.0f, 1.0f);
}

Color TrailRenderer::ColorAt(const TrailPoint& point) const {
    return LerpColor(startColor_, endColor_, AgeFraction(point));
}

float TrailRenderer::WidthAt(const TrailPoint& point) const {
    return Lerp(startWidth_, endWidth_, AgeFraction(point));
}

void TrailRenderer::OnEnable() {
    // A node shown again starts a new trail rather than streaking from where it was.
    Clear();
    AnimationSystem::Of(GetWorld()).Add(*this);
    inSystem_ = true;
}

void TrailRenderer::OnDisable() { LeaveSystem(); }

void TrailRenderer::OnDestroy() { LeaveSystem(); }

void TrailRenderer::LeaveSystem() {
    // The flag makes a destroy after a disable harmless: the second call returns here.
    if (!inSystem_) return;
    inSystem_ = false;
    AnimationSystem::Of(GetWorld()).Remove(*this);
}

void TrailRenderer::Load(const nlohmann::json& fields) {
    Renderer::Load(fields);
    using namespace ui::json;
    // Current values serve as defaults, so absent fields change nothing. The setter raises
    // negative times to 0.
    SetTime(ReadFloat(fields, "time", time_));
    startWidth_ = ReadFloat(fields, "startWidth", startWidth_);
    endWidth_ = ReadFloat(fields, "endWidth", endWidth_);
    startColor_ = ReadColor(fields, "startColor", startColor_);
    endColor_ = ReadColor(fields, "endColor", endColor_);
    SetMinVertexDistance(ReadFloat(fields, "minVertexDistance", minVertexDistance_));
    emitting_ = ReadBool(fields, "emitting", emitting_);
    material_ = ReadString(fields, "material", material_);
}

void TrailRenderer::Save(nlohmann::json& fields) const {
    Renderer::Save(fields);
    using namespace ui::json;
    fields["time"] = time_;
    fields["startWidth"] = startWidth_;
    fields["endWidth"] = endWidth_;
    fields["startColor"] = Write(startColor_);
    fields["endColor"] = Write(endColor_);
    fields["minVertexDistance"] = minVertexDistance_;
    fields["emitting"] = emitting_;
    if (!material_.empty()) fields["material"] = material_;
}

std::shared_ptr<const Texture> TrailRenderer::MainTexture() const {
    const auto sprite = ResolveSprite(material_);
    return sprite ? sprite->texture : nullptr;
}

void TrailRenderer::BuildMesh(render::Mesh& out) {
    out.Clear();
    std::vector<render::StripPoint> points;
    points.reserve(points_.size());
    for (const TrailPoint& p : points_) points.push_back({p.position.xy(), WidthAt(p), Tinted(ColorAt(p))});
    const auto sprite = ResolveSprite(material_);
    render::BuildStrip(points, sprite ? sprite->UvMin() : Vec2{0, 0}, sprite ? sprite->UvMax() : Vec2{1, 1}, out);
}

}  // namespace engine::anim
