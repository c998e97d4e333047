/*
 * Keeps a rectangle's size and turns it into a Box2D polygon on request; a size change is stored
 * first, then announced through ShapeChanged.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/physics/PhysicsJson.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

void BoxCollider2D::SetSize(Vec2 size) {
    if (Refused("size", size)) return;
    size_ = size;
    ShapeChanged();
}

ShapeBuffer BoxCollider2D::MakeShape(Vec2 scale, float metresPerUnit) const {
    // Half extents drop the sign of the scale while the centre keeps it, so mirroring only moves
    // the box: size 1, scale -2 and 0.01 metres per unit give 0.01.
    const float hx = std::max(std::fabs(size_.x * scale.x) * 0.5f * metresPerUnit, kMinExtentMetres);
    const float hy = std::max(std::fabs(size_.y * scale.y) * 0.5f * metresPerUnit, kMinExtentMetres);
    const b2Vec2 centre{Offset().x * scale.x * metresPerUnit, Offset().y * scale.y * metresPerUnit};
    b2PolygonShape box;
    box.SetAsBox(hx, hy, centre, 0.0f);
    return box;
}

void BoxCollider2D::Load(const nlohmann::json& fields) {
    Collider2D::Load(fields);
    size_ = json::ReadVec2(fields, "size", size_);
}

void BoxCollider2D::Save(nlohmann::json& fields) const {
    Collider2D::Save(fields);
    fields["size"] = json::Vec2Json(size_);
}

}  // namespace engine::physics
