/*
 * Keeps a radius and builds a Box2D circle from it, relying on the base class for offset, material
 * and world updates.
 */
#include "platform/physics/CircleCollider2D.h"

#include "platform/physics/PhysicsJson.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

void CircleCollider2D::SetRadius(float radius) {
    if (Refused("radius", radius)) return;
    radius_ = radius;
    ShapeChanged();
}

ShapeBuffer CircleCollider2D::MakeShape(Vec2 scale, float metresPerUnit) const {
    // A circle can't stretch, so the larger absolute scale wins: radius 0.5 at scale (-3, 2) and
    // 0.01 metres per unit gives 0.015.
    const float largest = std::max(std::fabs(scale.x), std::fabs(scale.y));
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius_) * largest * metresPerUnit, kMinExtentMetres);
    circle.m_p.Set(Offset().x * scale.x * metresPerUnit, Offset().y * scale.y * metresPerUnit);
    return circle;
}

void CircleCollider2D::Load(const nlohmann::json& fields) {
    Collider2D::Load(fields);
    radius_ = json::ReadFloat(fields, "radius", radius_);
}

void CircleCollider2D::Save(nlohmann::json& fields) const {
    Collider2D::Save(fields);
    fields["radius"] = radius_;
}

}  // namespace engine::physics
