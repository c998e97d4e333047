#pragma once
// A 2D rigid body on its node. Dynamic bodies are moved by the physics and
// write their pose back to the node after each step; kinematic bodies move
// by their velocity, by MovePosition or by their node's transform; static
// bodies move only with their node. The colliders on the same node are its
// shapes. Velocities are world units per second (angular: degrees).
//
// Non-finite values from outside are refused with a log line: Box2D never
// sees them.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <box2d/b2_body.h>

namespace engine::physics {

class PhysicsWorld2D;

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody2D final : public Component {
public:
    BodyType Type() const { return type_; }
    void SetType(BodyType type);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    bool FixedRotation() const { return fixedRotation_; }
    void SetFixedRotation(bool fixed);
    // Continuous collision also against other moving bodies (Box2D always
    // sweeps against static ones).
    bool Continuous() const { return continuous_; }
    void SetContinuous(bool continuous);
    // An unsimulated body takes part in nothing: its contacts end.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    bool IsAwake() const;
    // Awake bodies have their contacts updated; waking one reports its
    // overlaps again at the next step.
    void WakeUp();

    // World position; setting it moves body and node at once.
    Vec2 Position() const;
    void SetPosition(Vec2 position);
    // Reaches `target` during the next step, meeting what lies on the way.
    void MovePosition(Vec2 target);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    bool WantsUpdate() const override { return false; }

private:
    friend class PhysicsWorld2D;
    bool Refused(const char* what, Vec2 value) const;
    void Leave();
    // Applies every setting to a fresh body.
    void ApplyTo(b2Body& body) const;
    // Keeps the body's last motion when the body goes.
    void KeepMotion();

    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_;
    float angularVelocity_ = 0.0f;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    bool continuous_ = false;
    bool simulated_ = true;
    // Set by the service while attached.
    PhysicsWorld2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
};

const char* BodyTypeName(BodyType type);
b2BodyType ToBox2D(BodyType type);

}  // namespace engine::physics
