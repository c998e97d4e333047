/*
 * Holds the state that the collider shapes share and passes changes on to the physics world. A
 * numeric setter rejects a non-finite value, stores a good one and only then notifies
 * PhysicsWorld2D, which is handed the collider itself and so must find the field already updated.
 * Without a slot the setters just store. Enabling attaches the collider; disabling and destroying
 * detach it.
 */
#include "platform/physics/Collider2D.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/physics/PhysicsJson.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

namespace engine::physics {

bool Collider2D::Refused(const char* what, float value) const {
    // True means the caller must return without storing; only NaN and infinities count, so zero
    // and negative values pass.
    if (std::isfinite(value)) return false;
    Log::Errorf("{} on \"{}\": refused {} {}", TypeName(), GetNode().Path(), what, value);
    return true;
}

bool Collider2D::Refused(const char* what, Vec2 value) const {
    if (std::isfinite(value.x) && std::isfinite(value.y)) return false;
    Log::Errorf("{} on \"{}\": refused {} ({}, {})", TypeName(), GetNode().Path(), what, value.x, value.y);
    return true;
}

void Collider2D::SetOffset(Vec2 offset) {
    if (Refused("offset", offset)) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetTrigger(bool trigger) {
    // An unchanged flag returns early, which spares the world a Rebuild.
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (slot_) PhysicsWorld2D::Of(GetWorld()).Rebuild(*this);
}

void Collider2D::SetFriction(float friction) {
    if (Refused("friction", friction)) return;
    friction_ = friction;
    MaterialChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    if (Refused("bounciness", bounciness)) return;
    bounciness_ = bounciness;
    MaterialChanged();
}

void Collider2D::SetRestitutionThreshold(float unitsPerSecond) {
    if (Refused("restitution threshold", unitsPerSecond)) return;
    restitutionThreshold_ = unitsPerSecond;
    MaterialChanged();
}

void Collider2D::SetDensity(float density) {
    if (Refused("density", density)) return;
    density_ = density;
    MaterialChanged();
}

void Collider2D::MaterialChanged() {
    if (slot_) PhysicsWorld2D::Of(GetWorld()).ApplyMaterial(*this);
}

void Collider2D::ShapeChanged() {
    if (slot_) PhysicsWorld2D::Of(GetWorld()).Reshape(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    // Disabled bodies are skipped, so the result is the first active one in the order
    // GetComponents gives, or null when there is none.
    for (Rigidbody2D* body : GetNode().GetComponents<Rigidbody2D>()) {
        if (body->IsActiveAndEnabled()) return body;
    }
    return nullptr;
}

void Collider2D::OnEnable() { PhysicsWorld2D::Of(GetWorld()).Attach(*this); }

void Collider2D::OnDisable() { Leave(); }

void Collider2D::OnDestroy() { Leave(); }

void Collider2D::Leave() {
    // OnDisable and OnDestroy both come here; the slot test turns the call into a no-op for a
    // collider that isn't in the world.
    if (slot_) PhysicsWorld2D::Of(GetWorld()).Detach(*this);
}

void Collider2D::Load(const nlohmann::json& fields) {
    using namespace json;
    // Fields are assigned directly, not through the setters, so loading sends no update to the
    // physics world.
    offset_ = ReadVec2(fields, "offset", offset_);
    trigger_ = ReadBool(fields, "isTrigger", trigger_);
    friction_ = ReadFloat(fields, "friction", friction_);
    bounciness_ = ReadFloat(fields, "bounciness", bounciness_);
    restitutionThreshold_ = ReadFloat(fields, "restitutionThreshold", restitutionThreshold_);
    density_ = ReadFloat(fields, "density", density_);
}

void Collider2D::Save(nlohmann::json& fields) const {
    fields["offset"] = json::Vec2Json(offset_);
    fields["isTrigger"] = trigger_;
    fields["friction"] = friction_;
    fields["bounciness"] = bounciness_;
    fields["restitutionThreshold"] = restitutionThreshold_;
    fields["density"] = density_;
}

}  // namespace engine::physics
