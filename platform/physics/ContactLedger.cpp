/*
 * Collects contact changes as events with copied names and velocities, and keeps the trigger pairs
 * in touch. Pairs come from Box2D's callbacks or from the found methods, which leave Box2D's own
 * pairs alone when ending. BeginStep has to come before a step's contacts so that QueueStays can
 * tell older pairs from new ones; TakeEvents then empties the queue. The pairs hold raw slot
 * pointers, so a slot must outlive its entries.
 */
#include "platform/physics/ContactLedger.h"

#include "platform/core/Node.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace engine::physics {
namespace {

ColliderSlot* SlotOf(b2Fixture* fixture) {
    return reinterpret_cast<ColliderSlot*>(fixture->GetUserData().pointer);
}

}  // namespace

ContactLedger::Key ContactLedger::KeyOf(const ColliderSlot& a, const ColliderSlot& b) {
    // Either argument order gives one key: ids 7 and 3 make {3, 7}.
    return a.id < b.id ? Key{a.id, b.id} : Key{b.id, a.id};
}

ContactSide ContactLedger::Side(const ColliderSlot& slot) const {
    ContactSide side;
    side.collider = slot.collider;
    side.node = slot.node;
    if (const Node* node = slot.node.TryGet()) {
        side.name = node->Name();
        side.tag = node->Tag();
    }
    if (slot.fixture) {
        const b2Vec2 v = slot.fixture->GetBody()->GetLinearVelocity();
        side.velocity = {v.x * unitsPerMetre_, v.y * unitsPerMetre_};
    }
    return side;
}

void ContactLedger::Record(bool trigger, ContactPhase phase, const ColliderSlot& a, const ColliderSlot& b) {
    events_.push_back({trigger, phase, Side(a), Side(b)});
}

void ContactLedger::BeginContact(b2Contact* contact) {
    ColliderSlot* a = SlotOf(contact->GetFixtureA());
    ColliderSlot* b = SlotOf(contact->GetFixtureB());
    if (!a || !b) return;
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Only trigger pairs are stored, hence solid contacts get no stays.
    if (trigger) pairs_.insert_or_assign(KeyOf(*a, *b), Pair{a, b, false, step_});
    Record(trigger, ContactPhase::Enter, *a, *b);
}

void ContactLedger::EndContact(b2Contact* contact) {
    // Box2D also calls this while destroying a touching fixture, so its slot must still exist
    // then.
    ColliderSlot* a = SlotOf(contact->GetFixtureA());
    ColliderSlot* b = SlotOf(contact->GetFixtureB());
    if (!a || !b) return;
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    if (trigger) pairs_.erase(KeyOf(*a, *b));
    Record(trigger, ContactPhase::Exit, *a, *b);
}

void ContactLedger::BeginFound(ColliderSlot& a, ColliderSlot& b) {
    // A pair already in touch, whichever route reported it, stays as it is and gets no second
    // Enter.
    if (!pairs_.emplace(KeyOf(a, b), Pair{&a, &b, true, step_}).second) return;
    Record(true, ContactPhase::Enter, a, b);
}

void ContactLedger::EndFound(ColliderSlot& a, ColliderSlot& b) {
    auto it = pairs_.find(KeyOf(a, b));
    if (it == pairs_.end() || !it->second.found) return;
    // Copied because erase invalidates the iterator; the exit then keeps the side order of the
    // begin.
    const Pair pair = it->second;
    pairs_.erase(it);
    Record(true, ContactPhase::Exit, *pair.a, *pair.b);
}

bool ContactLedger::IsFound(const ColliderSlot& a, const ColliderSlot& b) const {
    auto it = pairs_.find(KeyOf(a, b));
    return it != pairs_.end() && it->second.found;
}

void ContactLedger::EndFoundPairsOf(const ColliderSlot& slot) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Pair pair = it->second;
        if (pair.found && (pair.a == &slot || pair.b == &slot)) {
            it = pairs_.erase(it);
            Record(true, ContactPhase::Exit, *pair.a, *pair.b);
        } else {
            ++it;
        }
    }
}

std::vector<std::pair<ColliderSlot*, ColliderSlot*>> ContactLedger::FoundPairs() const {
    std::vector<std::pair<ColliderSlot*, ColliderSlot*>> out;
    for (const auto& [key, pair] : pairs_) {
        if (pair.found) out.emplace_back(pair.a, pair.b);
    }
    return out;
}

void ContactLedger::QueueStays() {
    for (const auto& [key, pair] : pairs_) {
        // A pair begun in step 5 has since 5, so its first stay comes in step 6.
        if (pair.since < step_) Record(true, ContactPhase::Stay, *pair.a, *pair.b);
    }
}

void ContactLedger::TakeEvents(std::vector<ContactEvent>& into) {
    // Clearing before the swap is what leaves events_ empty afterwards.
    into.clear();
    into.swap(events_);
}

}  // namespace engine::physics
