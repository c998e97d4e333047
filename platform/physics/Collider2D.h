#pragma once
// Base of the 2D colliders: a shape on the node's body (the Rigidbody2D on
// the same node, or a static body of its own when there is none), with an
// offset, a trigger flag that may change at run time, and a material.
// Sizes and offsets are in the node's own space: the node's world scale
// applies to them.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <variant>

namespace engine::physics {

struct ColliderSlot;
class Rigidbody2D;

// A Box2D shape in metres, relative to the body.
using ShapeBuffer = std::variant<b2CircleShape, b2PolygonShape>;

class Collider2D : public Component {
public:
    // Box2D keeps shapes above its slop; smaller sizes (a node scaled to 0)
    // are raised to this many metres.
    static constexpr float kMinExtentMetres = 0.005f;

    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    // The material. Pairs mix friction as the geometric mean, bounciness as
    // the larger and the restitution threshold (units/s of approach below
    // which nothing bounces) as the smaller of the two.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    float RestitutionThreshold() const { return restitutionThreshold_; }
    void SetRestitutionThreshold(float unitsPerSecond);
    float Density() const { return density_; }
    void SetDensity(float density);

    // The enabled body component on this node, if any.
    Rigidbody2D* AttachedRigidbody() const;
    // Has a fixture in the physics world now.
    bool InWorld() const { return slot_ != nullptr; }

    // The shape for a node of world scale `scale`, in metres.
    virtual ShapeBuffer MakeShape(Vec2 scale, float metresPerUnit) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    bool WantsUpdate() const override { return false; }

protected:
    // Subclasses call this after a size change.
    void ShapeChanged();
    bool Refused(const char* what, float value) const;
    bool Refused(const char* what, Vec2 value) const;

private:
    friend class PhysicsWorld2D;
    void Leave();
    void MaterialChanged();

    Vec2 offset_;
    bool trigger_ = false;
    float friction_ = 0.2f;
    float bounciness_ = 0.0f;
    float restitutionThreshold_ = 1.0f;
    float density_ = 1.0f;
    ColliderSlot* slot_ = nullptr;  // set by the service while in the world
};

}  // namespace engine::physics
