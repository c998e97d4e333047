/*
 * Holds a rigidbody's settings in world units and degrees, and mirrors them into a Box2D body
 * while one is attached. OnEnable asks PhysicsWorld2D to attach, which sets body_ and physics_ and
 * calls ApplyTo; Leave detaches and clears both. Setters therefore store the value first and touch
 * the body only if there is one, so they also work before enabling. Velocities change during
 * simulation, so the getters read the live body and KeepMotion copies them back before it is lost.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/PhysicsJson.h"
#include "platform/physics/PhysicsWorld2D.h"

#include <box2d/b2_body.h>

#include <cmath>

namespace engine::physics {
namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Matches the exact spelling, case included; any other name keeps the fallback.
BodyType ParseBodyType(const std::string& name, BodyType fallback) {
    for (BodyType t : {BodyType::Dynamic, BodyType::Kinematic, BodyType::Static}) {
        if (name == BodyTypeName(t)) return t;
    }
    return fallback;
}

}  // namespace

b2BodyType ToBox2D(BodyType type) {
    switch (type) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

const char* BodyTypeName(BodyType type) {
    switch (type) {
        case BodyType::Kinematic: return "Kinematic";
        case BodyType::Static: return "Static";
        case BodyType::Dynamic: break;
    }
    return "Dynamic";
}

// True means the caller must drop the value. Single numbers are passed as x with y at 0, so one
// check serves both kinds.
bool Rigidbody2D::Refused(const char* what, Vec2 value) const {
    if (Finite(value)) return false;
    Log::Errorf("Rigidbody2D on \"{}\": refused {} ({}, {})", GetNode().Path(), what, value.x, value.y);
    return true;
}

void Rigidbody2D::SetType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (body_) physics_->ChangeType(*this, type);
}

Vec2 Rigidbody2D::Velocity() const { return body_ ? physics_->ToUnits(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (Refused("velocity", velocity)) return;
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(physics_->ToMetres(velocity));
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refused("angular velocity", {degreesPerSecond, 0.0f})) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (Refused("gravity scale", {scale, 0.0f})) return;
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body would not feel the new scale until something else woke it.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_) body_->SetFixedRotation(fixed);
}

void Rigidbody2D::SetContinuous(bool continuous) {
    continuous_ = continuous;
    if (body_) body_->SetBullet(continuous);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (body_) physics_->SetSimulated(*this, simulated);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

Vec2 Rigidbody2D::Position() const {
    return body_ ? physics_->ToUnits(body_->GetPosition()) : GetNode().Position().xy();
}

void Rigidbody2D::SetPosition(Vec2 position) {
    if (Refused("position", position)) return;
    if (body_) {
        physics_->Teleport(*this, position);
    } else {
        GetNode().SetPosition({position.x, position.y, GetNode().Position().z});
    }
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (Refused("move target", target)) return;
    if (body_) {
        physics_->MoveDuringNextStep(*this, target);
    } else {
        // Without a body there is no step to sweep through, so the node is placed at once.
        SetPosition(target);
    }
}

void Rigidbody2D::ApplyTo(b2Body& body) const {
    // The type comes first: the body starts static, and Box2D ignores velocities set on a static
    // body.
    body.SetType(ToBox2D(type_));
    // Box2D zeroes the spin when this flag changes, so it has to precede SetAngularVelocity.
    body.SetFixedRotation(fixedRotation_);
    body.SetGravityScale(gravityScale_);
    body.SetBullet(continuous_);
    body.SetLinearVelocity(physics_->ToMetres(velocity_));
    body.SetAngularVelocity(angularVelocity_ * kDegToRad);
    body.SetEnabled(simulated_);
    body.SetAwake(true);
}

// Lets a rigidbody that is disabled and enabled again resume its speed, since ApplyTo starts from
// these fields.
void Rigidbody2D::KeepMotion() {
    if (!body_) return;
    velocity_ = physics_->ToUnits(body_->GetLinearVelocity());
    angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
}

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Of(GetWorld()).Attach(*this); }

void Rigidbody2D::OnDisable() { Leave(); }

void Rigidbody2D::OnDestroy() { Leave(); }

void Rigidbody2D::Leave() {
    // Detach clears physics_, so being disabled and then destroyed detaches once. A second
    // Rigidbody2D on a node never got the pointer and skips this.
    if (physics_) physics_->Detach(*this);
}

void Rigidbody2D::Load(const nlohmann::json& fields) {
    using namespace json;
    // The current value serves as fallback throughout, so a partial object changes only what it
    // names. The fields reach Box2D when ApplyTo runs.
    type_ = ParseBodyType(ReadString(fields, "bodyType", BodyTypeName(type_)), type_);
    velocity_ = ReadVec2(fields, "velocity", velocity_);
    angularVelocity_ = ReadFloat(fields, "angularVelocity", angularVelocity_);
    gravityScale_ = ReadFloat(fields, "gravityScale", gravityScale_);
    fixedRotation_ = ReadBool(fields, "fixedRotation", fixedRotation_);
    // A string other than "Continuous" means discrete, while a missing field keeps the current
    // mode.
    continuous_ = ReadString(fields, "collisionDetection", continuous_ ? "Continuous" : "Discrete") == "Continuous";
    simulated_ = ReadBool(fields, "simulated", simulated_);
}

void Rigidbody2D::Save(nlohmann::json& fields) const {
    fields["bodyType"] = BodyTypeName(type_);
    // Taken through the getter, so a simulated body is saved with its present speed, not the one
    // last set.
    fields["velocity"] = json::Vec2Json(Velocity());
    fields["angularVelocity"] = AngularVelocity();
    fields["gravityScale"] = gravityScale_;
    fields["fixedRotation"] = fixedRotation_;
    fields["collisionDetection"] = continuous_ ? "Continuous" : "Discrete";
    fields["simulated"] = simulated_;
}

}  // namespace engine::physics
