/*
 * Keeps a Box2D world and the nodes in agreement. A node with colliders or a rigidbody gets one
 * BodyEntry, which ties it to a body and remembers the pose both last agreed on; comparing against
 * that pose tells whether the node or the body has moved since. The slots_ map owns the collider
 * slots, and fixtures point back at them through user data, so a fixture has to go before its
 * slot. Attach and Detach create and drop entries, the setters alter live bodies, and Step carries
 * poses both ways.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactDelivery.h"
#include "platform/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

namespace engine::physics {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Undoes the cast made in CreateFixture, which stores the slot's address as the fixture's user
// data.
ColliderSlot* SlotOf(b2Fixture* fixture) {
    return reinterpret_cast<ColliderSlot*>(fixture->GetUserData().pointer);
}

bool IsKinematicAndSimulated(const b2Body* body) {
    return body->GetType() == b2_kinematicBody && body->IsEnabled();
}

// Collects the kinematic trigger pairs that overlap one kinematic fixture.
// Each pair is taken from its lower-id side only.
class KinematicOverlapQuery : public b2QueryCallback {
public:
    KinematicOverlapQuery(ColliderSlot& self, const LayerFilter& filter,
                          std::vector<std::pair<ColliderSlot*, ColliderSlot*>>& out)
        : self_(self), filter_(filter), out_(out) {}

    bool ReportFixture(b2Fixture* fixture) override {
        ColliderSlot* other = SlotOf(fixture);
        const b2Fixture* own = self_.fixture;
        // Both fixtures of a pair run this query, so only the one with the lower id records it:
        // slots 3 and 7 give (3, 7) from slot 3, and slot 7 skips slot 3. Fixtures of one body
        // never pair.
        if (!other || other->id <= self_.id || fixture->GetBody() == own->GetBody()) return true;
        if (!IsKinematicAndSimulated(fixture->GetBody())) return true;
        if (!own->IsSensor() && !fixture->IsSensor()) return true;
        if (!filter_.Meet(self_.layer, other->layer)) return true;
        // The broad phase matches only enlarged bounding boxes, so the real shapes are tested
        // before the pair counts.
        if (b2TestOverlap(own->GetShape(), 0, fixture->GetShape(), 0, own->GetBody()->GetTransform(),
                          fixture->GetBody()->GetTransform())) {
            out_.emplace_back(&self_, other);
        }
        // Returning true keeps the query going; false would stop it at this fixture.
        return true;
    }

private:
    ColliderSlot& self_;
    const LayerFilter& filter_;
    std::vector<std::pair<ColliderSlot*, ColliderSlot*>>& out_;
};

class WakeNearby : public b2QueryCallback {
public:
    explicit WakeNearby(const b2Body* except) : except_(except) {}
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body != except_ && body->GetType() != b2_staticBody) body->SetAwake(true);
        return true;
    }

private:
    const b2Body* except_;
};

}  // namespace

PhysicsWorld2D::PhysicsWorld2D() : world_(b2Vec2(kDefaultGravity.x, kDefaultGravity.y)) {
    world_.SetContactListener(&ledger_);
    world_.SetContactFilter(&filter_);
}

PhysicsWorld2D::~PhysicsWorld2D() {
    // Components normally leave before the service goes; any left behind
    // must not keep pointers into the Box2D world.
    world_.SetContactListener(nullptr);
    for (BodyEntry* e : order_) {
        if (Rigidbody2D* rb = e->rigidbody.TryGet()) {
            rb->body_ = nullptr;
            rb->physics_ = nullptr;
        }
    }
    for (auto& [id, slot] : slots_) {
        if (Collider2D* c = slot->collider.TryGet()) c->slot_ = nullptr;
    }
}

PhysicsWorld2D& PhysicsWorld2D::Of(World& world) {
    PhysicsWorld2D& physics = world.Service<PhysicsWorld2D>();
    // An unset owner_ marks a service made just now, so the step system is added once however
    // often this is called.
    if (!physics.owner_) {
        physics.owner_ = &world;
        PhysicsWorld2D* self = &physics;
        world.AddSystem(Phase::FixedStep, [self, &world] { self->Step(world.GetClock().fixedDeltaTime); });
    }
    return physics;
}

// ---------------------------------------------------------------- settings

void PhysicsWorld2D::SetGravity(Vec2 gravity) {
    if (!Finite(gravity)) {
        Log::Errorf("physics: refused gravity ({}, {})", gravity.x, gravity.y);
        return;
    }
    // The value is kept in world units so that SetUnitsPerMetre can convert it again for a new
    // scale.
    gravity_ = gravity;
    world_.SetGravity(ToMetres(gravity));
    // Sleeping bodies are not integrated and would hang where they are under the new gravity.
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void PhysicsWorld2D::SetUnitsPerMetre(float units) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(units > 0.0f) || !std::isfinite(units)) {
        Log::Errorf("physics: refused {} units per metre", units);
        return;
    }
    if (units == unitsPerMetre_) return;
    // Rescales speeds stored in metres. Going from 1 to 100 units per metre gives 0.01, so a body
    // at 5 m/s (5 units/s) gets 0.05 m/s, which is still 5 units/s. Angular velocity holds no
    // length and needs no change.
    const float ratio = unitsPerMetre_ / units;
    unitsPerMetre_ = units;
    ledger_.SetUnitsPerMetre(units);
    world_.SetGravity(ToMetres(gravity_));
    // Same poses and speeds in world units, new numbers for Box2D.
    for (BodyEntry* e : order_) {
        const b2Vec2 v = e->body->GetLinearVelocity();
        // PlaceBody converts with unitsPerMetre_, so the new value has to be stored before this
        // loop runs.
        PlaceBody(*e, e->position, e->rotation);
        e->body->SetLinearVelocity(ratio * v);
        for (ColliderSlot* slot : e->slots) {
            // The restitution threshold is a speed and is handed to Box2D in metres, so it changes
            // with the scale too.
            if (Collider2D* c = slot->collider.TryGet()) ApplyMaterial(*c);
        }
        ReshapeAll(*e);
    }
}

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (filter_.SetIgnored(a, b, ignore)) RefilterAll();
}

void PhysicsWorld2D::RefilterAll() {
    for (auto& [id, slot] : slots_) {
        // Refilter makes Box2D ask the layer filter again, both for existing contacts and for
        // pairs that were kept apart.
        if (slot->fixture) slot->fixture->Refilter();
    }
}

void PhysicsWorld2D::ResetSettings() {
    SetGravity(kDefaultGravity);
    SetUnitsPerMetre(1.0f);
    filter_.MeetAll();
    RefilterAll();
}

// ---------------------------------------------------------------- bodies

PhysicsWorld2D::BodyEntry* PhysicsWorld2D::FindEntry(const Node& node) {
    auto it = entries_.find(&node);
    return it == entries_.end() ? nullptr : it->second.get();
}

PhysicsWorld2D::BodyEntry& PhysicsWorld2D::EntryFor(Node& node) {
    // A node has one entry however many components it carries, so colliders and the rigidbody
    // share a body whichever attaches first.
    if (BodyEntry* found = FindEntry(node)) return *found;
    auto entry = std::make_unique<BodyEntry>();
    BodyEntry& e = *entry;
    e.node = &node;
    b2BodyDef def;
    // The body starts static and becomes something else only when a Rigidbody2D attaches and
    // applies its type.
    def.type = b2_staticBody;
    e.body = world_.CreateBody(&def);
    const Vec3 p = node.Position();
    const float r = node.Rotation();
    if (Finite(p.xy()) && std::isfinite(r)) {
        PlaceBody(e, p.xy(), r);
    } else {
        RefuseOnce(e, "pose");
        PlaceBody(e, {}, 0.0f);
    }
    const Vec3 s = node.LossyScale();
    // Set before a caller creates fixtures, because CreateFixture builds the shape from e.scale. A
    // non-finite scale leaves the default of 1.
    if (Finite(s.xy())) e.scale = s.xy();
    order_.push_back(&e);
    entries_.emplace(&node, std::move(entry));
    return e;
}

// Moves the body and records the pose from both sides. The body's values are read back from Box2D
// because WriteNode compares them exactly; with these copies in place, a body that stays put is
// not written to its node.
void PhysicsWorld2D::PlaceBody(BodyEntry& e, Vec2 position, float degrees) {
    e.body->SetTransform(ToMetres(position), degrees * kDegToRad);
    e.position = position;
    e.rotation = degrees;
    e.bodyPosition = e.body->GetPosition();
    e.bodyAngle = e.body->GetAngle();
}

void PhysicsWorld2D::DropEntryIfEmpty(BodyEntry& e) {
    // The entry lives as long as a collider slot or a rigidbody still needs it.
    if (!e.slots.empty() || e.rigidbody) return;
    world_.DestroyBody(e.body);
    // The pointer leaves order_ first, since erasing the map entry frees e.
    order_.erase(std::find(order_.begin(), order_.end(), &e));
    entries_.erase(e.node.TryGet());
}

void PhysicsWorld2D::RefuseOnce(BodyEntry& e, const char* what) {
    // One message per bad spell: ReadNode clears the flag once it takes over a finite pose, so a
    // node stuck at NaN does not log on each step.
    if (e.refusedPose) return;
    e.refusedPose = true;
    const Node* node = e.node.TryGet();
    Log::Errorf("physics: refused a non-finite {} of \"{}\"; its body keeps its last pose", what,
                node ? node->Path() : std::string("?"));
}

// Pairs found by PairKinematicTriggers have no Box2D contact behind them, so Box2D does not end
// them when a body changes type or is disabled. Callers do it here, and the next step finds again
// those that still overlap.
void PhysicsWorld2D::EndFoundPairs(BodyEntry& e) {
    for (ColliderSlot* slot : e.slots) ledger_.EndFoundPairsOf(*slot);
}

void PhysicsWorld2D::Attach(Rigidbody2D& rb) {
    BodyEntry& e = EntryFor(rb.GetNode());
    if (e.rigidbody && e.rigidbody.TryGet() != &rb) {
        Log::Warningf("physics: \"{}\" has a second Rigidbody2D; only the first one moves it", rb.GetNode().Path());
        return;
    }
    EndFoundPairs(e);
    e.rigidbody = &rb;
    // Both pointers are set before ApplyTo, which converts the velocity through physics_.
    rb.physics_ = this;
    rb.body_ = e.body;
    rb.ApplyTo(*e.body);
}

void PhysicsWorld2D::Detach(Rigidbody2D& rb) {
    // Has to run while body_ and physics_ are still set, as it reads the motion out of the body.
    rb.KeepMotion();
    rb.body_ = nullptr;
    rb.physics_ = nullptr;
    BodyEntry* e = FindEntry(rb.GetNode());
    if (!e || e->rigidbody.TryGet() != &rb) return;
    e->rigidbody.Reset();
    e->moving = false;
    if (e->slots.empty()) {
        DropEntryIfEmpty(*e);
        return;
    }
    // The colliders stay as a static body.
    EndFoundPairs(*e);
    e->body->SetType(b2_staticBody);
    // A rigidbody that was not simulated had disabled the body; without this its colliders would
    // stay out of the world after it left.
    e->body->SetEnabled(true);
}

void PhysicsWorld2D::ChangeType(Rigidbody2D& rb, BodyType type) {
    BodyEntry* e = FindEntry(rb.GetNode());
    if (!e) return;
    EndFoundPairs(*e);
    e->body->SetType(ToBox2D(type));
    e->body->SetAwake(type != BodyType::Static);
}

void PhysicsWorld2D::SetSimulated(Rigidbody2D& rb, bool simulated) {
    BodyEntry* e = FindEntry(rb.GetNode());
    if (!e) return;
    // Only switching off ends the pairs, because a disabled body is skipped by
    // PairKinematicTriggers and had none to begin with when it is switched on.
    if (!simulated) EndFoundPairs(*e);
    e->body->SetEnabled(simulated);
    if (simulated) e->body->SetAwake(true);
}

void PhysicsWorld2D::Teleport(Rigidbody2D& rb, Vec2 position) {
    BodyEntry* e = FindEntry(rb.GetNode());
    if (!e) return;
    Node& node = rb.GetNode();
    node.SetPosition({position.x, position.y, node.Position().z});
    // Uses the position the node reports, not the one asked for, since a parent's transform may
    // round it and ReadNode would take the difference for a move. The old e->rotation is kept on
    // purpose: a rotation set on the node meanwhile still shows up as a change there.
    PlaceBody(*e, node.Position().xy(), e->rotation);
    if (e->body->GetType() != b2_staticBody) e->body->SetAwake(true);
}

void PhysicsWorld2D::MoveDuringNextStep(Rigidbody2D& rb, Vec2 target) {
    BodyEntry* e = FindEntry(rb.GetNode());
    if (!e) return;
    // Box2D does not move static bodies by velocity, so they jump to the target instead.
    if (e->body->GetType() == b2_staticBody) {
        Teleport(rb, target);
        return;
    }
    // Only noted here; ReadNodes turns it into a velocity. A second call before the step replaces
    // the target.
    e->moving = true;
    e->moveTarget = target;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld2D::Attach(Collider2D& c) {
    if (c.slot_) return;
    Node& node = c.GetNode();
    BodyEntry& e = EntryFor(node);
    auto owned = std::make_unique<ColliderSlot>();
    ColliderSlot& slot = *owned;
    // Ids only grow and are not reused, which gives trigger pairs a stable order that does not
    // depend on addresses.
    slot.id = nextSlotId_++;
    slot.collider = &c;
    slot.node = &node;
    slot.layer = node.Layer();
    slots_.emplace(slot.id, std::move(owned));
    c.slot_ = &slot;
    e.slots.push_back(&slot);
    CreateFixture(e, slot);
}

void PhysicsWorld2D::Detach(Collider2D& c) {
    ColliderSlot* slot = c.slot_;
    if (!slot) return;
    c.slot_ = nullptr;
    BodyEntry* e = FindEntry(c.GetNode());
    if (e) {
        // The fixture goes while the slot still exists, because its user data points at the slot
        // until Box2D has ended its contacts.
        DestroyFixture(*e, *slot);
        e->slots.erase(std::find(e->slots.begin(), e->slots.end(), slot));
    }
    slots_.erase(slot->id);
    if (e) DropEntryIfEmpty(*e);
}

void PhysicsWorld2D::CreateFixture(BodyEntry& e, ColliderSlot& slot) {
    const Collider2D& c = *slot.collider.Get();
    // This local has to outlive the CreateFixture call, as def.shape points into it; Box2D then
    // makes its own copy of the shape.
    const ShapeBuffer shape = c.MakeShape(e.scale, 1.0f / unitsPerMetre_);
    b2FixtureDef def;
    def.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, shape);
    def.friction = c.Friction();
    def.restitution = c.Bounciness();
    // A speed, so it is converted to metres per second like a velocity.
    def.restitutionThreshold = c.RestitutionThreshold() / unitsPerMetre_;
    def.density = c.Density();
    def.isSensor = c.IsTrigger();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&slot);
    slot.fixture = e.body->CreateFixture(&def);
    WakeAround(e, slot);
}

void PhysicsWorld2D::WakeAround(BodyEntry& e, ColliderSlot& slot) {
    // A disabled body has no proxies in the broad phase, so GetAABB(0) would have nothing to read.
    if (!e.body->IsEnabled() || !slot.fixture) return;
    WakeNearby wake(e.body);
    world_.QueryAABB(&wake, slot.fixture->GetAABB(0));
}

void PhysicsWorld2D::DestroyFixture(BodyEntry& e, ColliderSlot& slot) {
    if (!slot.fixture) return;
    ledger_.EndFoundPairsOf(slot);
    e.body->DestroyFixture(slot.fixture);  // Box2D ends its contacts: exit events
    slot.fixture = nullptr;
}

void PhysicsWorld2D::Rebuild(Collider2D& c) {
    ColliderSlot* slot = c.slot_;
    BodyEntry* e = slot ? FindEntry(c.GetNode()) : nullptr;
    if (!e) return;
    // Destroying and creating keeps the slot and its id, so the collider holds its place in the
    // pair order.
    DestroyFixture(*e, *slot);
    CreateFixture(*e, *slot);
}

void PhysicsWorld2D::ReshapeSlot(BodyEntry& e, ColliderSlot& slot) {
    const Collider2D* c = slot.collider.TryGet();
    if (!c || !slot.fixture) return;
    const ShapeBuffer shape = c->MakeShape(e.scale, 1.0f / unitsPerMetre_);
    b2Shape* target = slot.fixture->GetShape();
    std::visit(
        [target](const auto& s) {
            using Shape = std::decay_t<decltype(s)>;
            // Overwrites the fixture's own shape in place, which keeps the fixture and its
            // contacts. The type check guards the cast; a shape of another type leaves the fixture
            // as it was.
            if (target->GetType() == s.GetType()) *static_cast<Shape*>(target) = s;
        },
        shape);
}

void PhysicsWorld2D::RefreshShapes(BodyEntry& e) {
    // New mass, and new bounds in the broad phase; contacts stay.
    e.body->ResetMassData();
    // Setting the pose the body already has moves nothing but makes Box2D recompute the fixtures'
    // bounds.
    e.body->SetTransform(e.body->GetPosition(), e.body->GetAngle());
}

void PhysicsWorld2D::ReshapeAll(BodyEntry& e) {
    for (ColliderSlot* slot : e.slots) ReshapeSlot(e, *slot);
    RefreshShapes(e);
}

void PhysicsWorld2D::Reshape(Collider2D& c) {
    ColliderSlot* slot = c.slot_;
    BodyEntry* e = slot ? FindEntry(c.GetNode()) : nullptr;
    if (!e) return;
    ReshapeSlot(*e, *slot);
    RefreshShapes(*e);
}

void PhysicsWorld2D::ApplyMaterial(Collider2D& c) {
    ColliderSlot* slot = c.slot_;
    if (!slot || !slot->fixture) return;
    b2Fixture& f = *slot->fixture;
    f.SetFriction(c.Friction());
    f.SetRestitution(c.Bounciness());
    f.SetRestitutionThreshold(c.RestitutionThreshold() / unitsPerMetre_);
    f.SetDensity(c.Density());
    b2Body& body = *f.GetBody();
    // SetDensity alone does not change the body's mass.
    body.ResetMassData();
    // A contact stores the mixed values from when it began, so existing ones would go on using the
    // old material. The walk covers all contacts of the body; for its other fixtures the reset
    // just computes the same values again.
    for (b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        edge->contact->ResetFriction();
        edge->contact->ResetRestitution();
        edge->contact->ResetRestitutionThreshold();
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld2D::Step(float seconds) {
    if (!(seconds > 0.0f)) return;
    ++steps_;
    ledger_.BeginStep();
    ReadNodes(seconds);
    lastSubsteps_ = SubstepsFor(seconds);
    const float substep = seconds / static_cast<float>(lastSubsteps_);
    for (int i = 0; i < lastSubsteps_; ++i) world_.Step(substep, kVelocityIterations, kPositionIterations);
    // Restored only after the last substep, since the move velocity is meant to last for the whole
    // fixed step. The body then goes on as it did before the move.
    for (BodyEntry* e : order_) {
        if (!e->moving) continue;
        e->moving = false;
        e->body->SetLinearVelocity(e->velocityBeforeMove);
    }
    WriteNodes();
    PairKinematicTriggers();
    ledger_.QueueStays();
    ledger_.TakeEvents(delivering_);
    // Delivery comes last, with nodes written and the walks over order_ finished, so a component
    // attached or detached meanwhile cannot upset those loops.
    DeliverContacts(delivering_);
    delivering_.clear();
}

void PhysicsWorld2D::ReadNodes(float seconds) {
    for (BodyEntry* e : order_) {
        // A node moved by code is followed first, so the distance to the move target is measured
        // from its new place.
        ReadNode(*e);
        if (!e->moving) continue;
        e->velocityBeforeMove = e->body->GetLinearVelocity();
        const b2Vec2 target = ToMetres(e->moveTarget);
        // The velocity that covers the distance in one fixed step: 2.5 m in 0.02 s gives 125 m/s.
        // On a dynamic body, gravity and contacts can still bend the path.
        e->body->SetLinearVelocity((1.0f / seconds) * (target - e->body->GetPosition()));
        e->body->SetAwake(true);
    }
}

void PhysicsWorld2D::ReadNode(BodyEntry& e) {
    Node* node = e.node.TryGet();
    if (!node) return;
    const Vec3 p = node->Position();
    const float r = node->Rotation();
    // Exact comparison works because the stored pose is what the node itself last reported. NaN
    // differs from everything, so a broken pose also enters here and is refused below.
    if (p.x != e.position.x || p.y != e.position.y || r != e.rotation) {
        if (Finite(p.xy()) && std::isfinite(r)) {
            // Moved by code or a tween: the body follows (a teleport).
            PlaceBody(e, p.xy(), r);
            e.refusedPose = false;
            if (e.body->GetType() != b2_staticBody) {
                e.body->SetAwake(true);
            } else {
                // A static body cannot be awake, so its neighbours are woken instead, after the
                // move and therefore around the new place.
                for (ColliderSlot* slot : e.slots) WakeAround(e, *slot);
            }
        } else {
            RefuseOnce(e, "pose");
            // Puts the node back to the last good pose; a z that is not finite becomes 0.
            node->SetPosition({e.position.x, e.position.y, std::isfinite(p.z) ? p.z : 0.0f});
            node->SetRotation(e.rotation);
        }
    }
    const Vec3 s = node->LossyScale();
    if (s.x != e.scale.x || s.y != e.scale.y) {
        if (Finite(s.xy())) {
            e.scale = s.xy();
            ReshapeAll(e);
        } else {
            RefuseOnce(e, "scale");
        }
    }
    const int layer = node->Layer();
    for (ColliderSlot* slot : e.slots) {
        if (slot->layer == layer || !slot->fixture) continue;
        // Updated before Refilter, so that a new layer check does not meet the old layer.
        slot->layer = layer;
        slot->fixture->Refilter();
    }
}

// Chooses enough substeps that the fastest awake body covers about a metre in each. At 125 m/s and
// 0.02 s it travels 2.5 m, so three are used; with everything at rest the result 0 is raised to 1.
// The upper limit of 8 means that beyond 16 m per fixed step Box2D's own limit of 2 m still
// shortens the move.
int PhysicsWorld2D::SubstepsFor(float seconds) const {
    float fastest = 0.0f;
    for (const BodyEntry* e : order_) {
        if (e->body->GetType() == b2_staticBody || !e->body->IsAwake()) continue;
        // Compares squared speeds, which leaves a single square root for the end.
        fastest = std::max(fastest, e->body->GetLinearVelocity().LengthSquared());
    }
    const float metres = std::sqrt(fastest) * seconds;
    const int needed = static_cast<int>(std::ceil(metres / kSafeMetresPerStep));
    return std::clamp(needed, 1, kMaxSubsteps);
}

void PhysicsWorld2D::WriteNodes() {
    for (BodyEntry* e : order_) {
        const b2Body& body = *e->body;
        if (body.GetType() == b2_staticBody || !body.IsAwake() || !body.IsEnabled()) continue;
        WriteNode(*e);
    }
}

void PhysicsWorld2D::WriteNode(BodyEntry& e) {
    Node* node = e.node.TryGet();
    if (!node) return;
    const b2Vec2 p = e.body->GetPosition();
    const float angle = e.body->GetAngle();
    // An unmoved body leaves its node alone, so rounding in the unit conversion cannot make it
    // creep.
    if (p.x == e.bodyPosition.x && p.y == e.bodyPosition.y && angle == e.bodyAngle) return;
    const Vec2 units = ToUnits(p);
    // Setting a world position can change the local z under a parent, so the old local z is put
    // back afterwards and the drawing depth stays as it was.
    const float localZ = node->LocalPosition().z;
    node->SetPosition({units.x, units.y, 0.0f});
    Vec3 local = node->LocalPosition();
    local.z = localZ;
    node->SetLocalPosition(local);
    // Skipped for an unchanged angle, so that the trip through radians does not alter the node's
    // rotation.
    if (angle != e.bodyAngle) node->SetRotation(angle * kRadToDeg);
    // Read back what the node holds now, so that the next step sees no move.
    e.position = node->Position().xy();
    e.rotation = node->Rotation();
    e.bodyPosition = p;
    e.bodyAngle = angle;
}

void PhysicsWorld2D::PairKinematicTriggers() {
    overlaps_.clear();
    for (BodyEntry* e : order_) {
        if (!IsKinematicAndSimulated(e->body)) continue;
        for (ColliderSlot* slot : e->slots) {
            KinematicOverlapQuery query(*slot, filter_, overlaps_);
            world_.QueryAABB(&query, slot->fixture->GetAABB(0));
        }
    }
    // Sorted by id for the binary search below and for an order that is the same on each run;
    // addresses would not give that.
    std::sort(overlaps_.begin(), overlaps_.end(), [](const auto& x, const auto& y) {
        return std::pair(x.first->id, x.second->id) < std::pair(y.first->id, y.second->id);
    });
    const auto touching = [this](ColliderSlot* a, ColliderSlot* b) {
        // Puts the lower id first, the way the query stores pairs.
        const auto key = a->id < b->id ? std::pair(a, b) : std::pair(b, a);
        return std::binary_search(overlaps_.begin(), overlaps_.end(), key, [](const auto& x, const auto& y) {
            return std::pair(x.first->id, x.second->id) < std::pair(y.first->id, y.second->id);
        });
    };
    // Compares the ledger with this step's overlaps. If it holds (3, 5) and (3, 7) and the query
    // now finds (3, 7) and (4, 9), then (3, 5) is ended.
    for (const auto& [a, b] : ledger_.FoundPairs()) {
        if (!touching(a, b)) ledger_.EndFound(*a, *b);
    }
    // Passes on all current overlaps, those the ledger already knows included.
    for (const auto& [a, b] : overlaps_) ledger_.BeginFound(*a, *b);
}

}  // namespace engine::physics
