#pragma once
// A circle collider: `radius` in the node's space, scaled by the larger of
// the node's two world scales, centred on the offset.

#include "platform/physics/Collider2D.h"

namespace engine::physics {

class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    ShapeBuffer MakeShape(Vec2 scale, float metresPerUnit) const override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine::physics
