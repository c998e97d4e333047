#pragma once
// The per-world 2D physics service: one Box2D world, stepped in the
// fixed-step phase after FixedUpdate. Each step it
//   1. reads every body's node (moved, rotated or scaled by code or tweens),
//   2. steps Box2D (in substeps when something moves fast),
//   3. writes the moving bodies back to their nodes,
//   4. pairs kinematic triggers with each other (Box2D never pairs two
//      kinematic bodies, and tile-stack cards need exactly that),
//   5. delivers the recorded contact events.
// Distances are world units; Box2D sees them divided by UnitsPerMetre.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/ColliderSlot.h"
#include "platform/physics/ContactEvent.h"
#include "platform/physics/ContactLedger.h"
#include "platform/physics/LayerFilter.h"

#include <box2d/b2_math.h>
#include <box2d/b2_world.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Node;
class World;
}  // namespace engine

namespace engine::physics {

class Collider2D;
class Rigidbody2D;
enum class BodyType;

class PhysicsWorld2D {
public:
    static constexpr Vec2 kDefaultGravity{0.0f, -9.81f};
    // Box2D moves a body at most 2 m per step; faster bodies get substeps
    // so that they are not slowed down.
    static constexpr float kSafeMetresPerStep = 1.0f;
    static constexpr int kMaxSubsteps = 8;

    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The world's service (made, with its fixed-step system, on first use).
    static PhysicsWorld2D& Of(World& world);

    // ---- settings (world units)
    Vec2 Gravity() const { return gravity_; }
    void SetGravity(Vec2 unitsPerSecondSquared);
    float UnitsPerMetre() const { return unitsPerMetre_; }
    void SetUnitsPerMetre(float units);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool IsLayerCollisionIgnored(int a, int b) const { return filter_.IsIgnored(a, b); }
    // Default gravity, one unit a metre, every layer meeting every layer.
    void ResetSettings();

    // One fixed step of `seconds`.
    void Step(float seconds);
    int64_t StepCount() const { return steps_; }
    int BodyCount() const { return world_.GetBodyCount(); }
    int LastSubsteps() const { return lastSubsteps_; }

    // ---- unit conversion
    b2Vec2 ToMetres(Vec2 units) const { return {units.x / unitsPerMetre_, units.y / unitsPerMetre_}; }
    Vec2 ToUnits(b2Vec2 metres) const { return {metres.x * unitsPerMetre_, metres.y * unitsPerMetre_}; }

    // ---- used by the components
    void Attach(Rigidbody2D& body);
    void Detach(Rigidbody2D& body);
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    // New fixture for a collider whose trigger flag changed: its contacts
    // end (exit events) and begin again as the other kind.
    void Rebuild(Collider2D& collider);
    // The collider's shape or material changed in place; contacts stay.
    void Reshape(Collider2D& collider);
    void ApplyMaterial(Collider2D& collider);
    void ChangeType(Rigidbody2D& body, BodyType type);
    void SetSimulated(Rigidbody2D& body, bool simulated);
    // Puts body and node at `position` at once.
    void Teleport(Rigidbody2D& body, Vec2 position);
    // Moves the body to `target` during the next step (sweeping, so it meets
    // what lies on the way).
    void MoveDuringNextStep(Rigidbody2D& body, Vec2 target);

private:
    struct BodyEntry {
        Ref<Node> node;
        b2Body* body = nullptr;
        Ref<Rigidbody2D> rigidbody;  // empty: colliders alone make a static body
        std::vector<ColliderSlot*> slots;
        Vec2 position;  // node pose the body last matched (world units, degrees)
        float rotation = 0.0f;
        b2Vec2 bodyPosition;  // the body's pose at that moment (metres, radians)
        float bodyAngle = 0.0f;
        Vec2 scale{1.0f, 1.0f};
        bool refusedPose = false;  // a non-finite pose was logged (once)
        bool moving = false;       // MoveDuringNextStep pending
        Vec2 moveTarget;
        b2Vec2 velocityBeforeMove;
    };

    BodyEntry& EntryFor(Node& node);
    BodyEntry* FindEntry(const Node& node);
    void DropEntryIfEmpty(BodyEntry& entry);
    void CreateFixture(BodyEntry& entry, ColliderSlot& slot);
    void DestroyFixture(BodyEntry& entry, ColliderSlot& slot);
    // Wakes the moving bodies near a fixture that appeared or moved: Box2D
    // updates no contact between a static body and a sleeping one.
    void WakeAround(BodyEntry& entry, ColliderSlot& slot);
    void ReshapeSlot(BodyEntry& entry, ColliderSlot& slot);
    void ReshapeAll(BodyEntry& entry);
    void RefreshShapes(BodyEntry& entry);
    void PlaceBody(BodyEntry& entry, Vec2 position, float degrees);
    void RefilterAll();
    void EndFoundPairs(BodyEntry& entry);
    void RefuseOnce(BodyEntry& entry, const char* what);

    void ReadNodes(float seconds);
    void ReadNode(BodyEntry& entry);
    int SubstepsFor(float seconds) const;
    void WriteNodes();
    void WriteNode(BodyEntry& entry);
    void PairKinematicTriggers();

    World* owner_ = nullptr;
    LayerFilter filter_;
    ContactLedger ledger_;
    b2World world_;
    float unitsPerMetre_ = 1.0f;
    Vec2 gravity_ = kDefaultGravity;
    std::unordered_map<const Node*, std::unique_ptr<BodyEntry>> entries_;
    std::vector<BodyEntry*> order_;  // creation order: every walk is deterministic
    std::unordered_map<uint64_t, std::unique_ptr<ColliderSlot>> slots_;
    uint64_t nextSlotId_ = 1;
    int64_t steps_ = 0;
    int lastSubsteps_ = 0;
    std::vector<ContactEvent> delivering_;
    std::vector<std::pair<ColliderSlot*, ColliderSlot*>> overlaps_;
};

}  // namespace engine::physics
