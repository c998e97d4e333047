#pragma once
// A rectangle collider: `size` in the node's space, centred on the offset.

#include "platform/physics/Collider2D.h"

namespace engine::physics {

class BoxCollider2D final : public Collider2D {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

    ShapeBuffer MakeShape(Vec2 scale, float metresPerUnit) const override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine::physics
