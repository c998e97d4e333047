#pragma once
// The Box2D contact listener. It only records: each begin and end becomes a
// ContactEvent in a queue that the service delivers after the step, and the
// trigger pairs in touch are kept so that every later step reports a stay.
// Pairs that Box2D never pairs (two kinematic bodies) are fed in by the
// service's own overlap pass through Begin and End.

#include "platform/physics/ColliderSlot.h"
#include "platform/physics/ContactEvent.h"

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace engine::physics {

class ContactLedger : public b2ContactListener {
public:
    void SetUnitsPerMetre(float units) { unitsPerMetre_ = units; }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Trigger pairs found outside Box2D.
    void BeginFound(ColliderSlot& a, ColliderSlot& b);
    void EndFound(ColliderSlot& a, ColliderSlot& b);
    bool IsFound(const ColliderSlot& a, const ColliderSlot& b) const;
    // Ends every found pair with this slot (its fixture goes, or its body
    // stops being kinematic).
    void EndFoundPairsOf(const ColliderSlot& slot);
    // The found pairs in touch, as (a, b) slots.
    std::vector<std::pair<ColliderSlot*, ColliderSlot*>> FoundPairs() const;

    // Marks the start of a step: pairs that began before it get stays.
    void BeginStep() { ++step_; }
    void QueueStays();
    // Moves the queue into `into` (emptied first), which keeps both buffers' capacity.
    void TakeEvents(std::vector<ContactEvent>& into);
    size_t TriggerPairCount() const { return pairs_.size(); }

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Pair {
        ColliderSlot* a;
        ColliderSlot* b;
        bool found;      // by the service's overlap pass, not by Box2D
        int64_t since;   // the step that recorded the begin
    };
    static Key KeyOf(const ColliderSlot& a, const ColliderSlot& b);
    void Record(bool trigger, ContactPhase phase, const ColliderSlot& a, const ColliderSlot& b);
    ContactSide Side(const ColliderSlot& slot) const;

    std::map<Key, Pair> pairs_;  // trigger pairs in touch, ordered for determinism
    std::vector<ContactEvent> events_;
    float unitsPerMetre_ = 1.0f;
    int64_t step_ = 0;
};

}  // namespace engine::physics
