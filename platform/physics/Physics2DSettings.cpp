/*
 * Carries a scene's physics values between JSON and the PhysicsWorld2D service. Load fills the
 * fields, falling back on what they already hold, Awake pushes them into the service, and
 * OnDestroy resets the whole service. Load alone changes nothing in the running physics, so it has
 * to come before Awake to have an effect.
 */
#include "platform/physics/Physics2DSettings.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsJson.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace engine::physics {

void Physics2DSettings::Awake() {
    PhysicsWorld2D& physics = PhysicsWorld2D::Of(GetWorld());
    physics.SetGravity(gravity_);
    physics.SetUnitsPerMetre(unitsPerMetre_);
    for (const auto& [a, b] : ignoredLayerPairs_) physics.IgnoreLayerCollision(a, b);
}

void Physics2DSettings::OnDestroy() { PhysicsWorld2D::Of(GetWorld()).ResetSettings(); }

void Physics2DSettings::Load(const nlohmann::json& fields) {
    gravity_ = json::ReadVec2(fields, "gravity", gravity_);
    unitsPerMetre_ = json::ReadFloat(fields, "unitsPerMetre", unitsPerMetre_);
    auto it = fields.find("ignoreLayerCollisions");
    // A missing or non-array list leaves the pairs alone, while an array replaces them: [] clears
    // them, and a malformed entry such as [3] is skipped.
    if (it == fields.end() || !it->is_array()) return;
    ignoredLayerPairs_.clear();
    for (const auto& pair : *it) {
        if (pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() && pair[1].is_number_integer()) {
            ignoredLayerPairs_.emplace_back(pair[0].get<int>(), pair[1].get<int>());
        }
    }
}

void Physics2DSettings::Save(nlohmann::json& fields) const {
    fields["gravity"] = json::Vec2Json(gravity_);
    fields["unitsPerMetre"] = unitsPerMetre_;
    nlohmann::json pairs = nlohmann::json::array();
    for (const auto& [a, b] : ignoredLayerPairs_) pairs.push_back({a, b});
    fields["ignoreLayerCollisions"] = std::move(pairs);
}

}  // namespace engine::physics
