/*
 * Turns a list of points into a tinted, textured strip for the renderer. BuildMesh drives the
 * work: it takes the points through WorldPositions, gives each a width and colour blended between
 * the two ends by Along, and hands the result to BuildStrip with the sprite's UV rectangle. Load
 * and Save carry the same state to and from JSON fields.
 */
#include "platform/anim/LineRenderer.h"

#include "platform/assets/Sprite.h"
#include "platform/core/Node.h"
#include "platform/render/StripMesh.h"
#include "platform/ui/UiJson.h"

#include <algorithm>

namespace engine::anim {

namespace {

Color LerpColor(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

// Shrinking drops points from the end. A negative count becomes 0 first, because cast to size_t it
// would turn into a huge size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions_[static_cast<size_t>(index)] : Vec3{};
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < PositionCount()) positions_[static_cast<size_t>(index)] = position;
}

// For node-space points, x and y go through the node's transform, while z is only offset: a point
// at z 2 on a node at z 5 comes out at 7.
std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace_) return positions_;
    std::vector<Vec3> out;
    out.reserve(positions_.size());
    const float z = GetNode().Position().z;
    for (const Vec3& p : positions_) {
        const Vec2 w = GetNode().TransformPoint(p.xy());
        out.push_back({w.x, w.y, z + p.z});
    }
    return out;
}

// Progress goes by index, not by distance: with 5 points, index 1 gives 0.25 however far apart
// they lie. A single point gives 0, which also avoids dividing by zero.
float LineRenderer::Along(int index) const {
    const int last = PositionCount() - 1;
    return last > 0 ? std::clamp(static_cast<float>(index) / static_cast<float>(last), 0.0f, 1.0f) : 0.0f;
}

float LineRenderer::WidthAt(int index) const { return Lerp(startWidth_, endWidth_, Along(index)); }

Color LineRenderer::ColorAt(int index) const { return LerpColor(startColor_, endColor_, Along(index)); }

void LineRenderer::Load(const nlohmann::json& fields) {
    Renderer::Load(fields);
    using namespace ui::json;
    // Without an array the present points stay; an empty array removes them. Malformed entries are
    // skipped, so the points after them move down an index.
    if (auto it = fields.find("positions"); it != fields.end() && it->is_array()) {
        positions_.clear();
        for (const auto& p : *it) {
            if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) continue;
            positions_.push_back({p[0].get<float>(), p[1].get<float>(),
                                  p.size() > 2 && p[2].is_number() ? p[2].get<float>() : 0.0f});
        }
    }
    useWorldSpace_ = ReadBool(fields, "useWorldSpace", useWorldSpace_);
    startWidth_ = ReadFloat(fields, "startWidth", startWidth_);
    endWidth_ = ReadFloat(fields, "endWidth", endWidth_);
    startColor_ = ReadColor(fields, "startColor", startColor_);
    endColor_ = ReadColor(fields, "endColor", endColor_);
    material_ = ReadString(fields, "material", material_);
    // Unlike the fields above, these two modes do not fall back to the current value: an absent or
    // unknown string selects stretch here and view below.
    textureMode_ = ReadString(fields, "textureMode", "stretch") == "tile" ? LineTextureMode::Tile
                                                                         : LineTextureMode::Stretch;
    alignment_ = ReadString(fields, "alignment", "view") == "local" ? LineAlignment::Local : LineAlignment::View;
}

void LineRenderer::Save(nlohmann::json& fields) const {
    Renderer::Save(fields);
    using namespace ui::json;
    nlohmann::json positions = nlohmann::json::array();
    for (const Vec3& p : positions_) positions.push_back({p.x, p.y, p.z});
    fields["positions"] = std::move(positions);
    fields["useWorldSpace"] = useWorldSpace_;
    fields["startWidth"] = startWidth_;
    fields["endWidth"] = endWidth_;
    fields["startColor"] = Write(startColor_);
    fields["endColor"] = Write(endColor_);
    // An empty material is left out, so loading the saved fields into a renderer that already has
    // a material keeps that one.
    if (!material_.empty()) fields["material"] = material_;
    fields["textureMode"] = textureMode_ == LineTextureMode::Tile ? "tile" : "stretch";
    fields["alignment"] = alignment_ == LineAlignment::Local ? "local" : "view";
}

std::shared_ptr<const Texture> LineRenderer::MainTexture() const {
    const auto sprite = ResolveSprite(material_);
    return sprite ? sprite->texture : nullptr;
}

// The strip is flat: z is dropped from the world points. Without a sprite the UVs span the full
// 0..1 square.
void LineRenderer::BuildMesh(render::Mesh& out) {
    out.Clear();
    const std::vector<Vec3> world = WorldPositions();
    std::vector<render::StripPoint> points;
    points.reserve(world.size());
    for (size_t i = 0; i < world.size(); ++i) {
        const int index = static_cast<int>(i);
        points.push_back({world[i].xy(), WidthAt(index), Tinted(ColorAt(index))});
    }
    const auto sprite = ResolveSprite(material_);
    render::BuildStrip(points, sprite ? sprite->UvMin() : Vec2{0, 0}, sprite ? sprite->UvMax() : Vec2{1, 1}, out);
}

}  // namespace engine::anim
