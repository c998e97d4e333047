/*
 * Decides by layer whether two fixtures may touch, using one 32-bit mask per layer that starts
 * with every bit set. Slots supply the layers, so a fixture without a slot is never filtered out.
 */
#include "platform/physics/LayerFilter.h"

#include "platform/core/Log.h"
#include "platform/physics/ColliderSlot.h"

#include <box2d/b2_fixture.h>

namespace engine::physics {
namespace {

bool ValidLayer(int layer) { return layer >= 0 && layer < Node::kLayerCount; }

const ColliderSlot* SlotOf(b2Fixture* fixture) {
    return reinterpret_cast<const ColliderSlot*>(fixture->GetUserData().pointer);
}

}  // namespace

LayerFilter::LayerFilter() { MeetAll(); }

void LayerFilter::MeetAll() { masks_.fill(0xffffffffu); }

bool LayerFilter::SetIgnored(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Errorf("physics: layer pair ({}, {}) is outside 0..{}", a, b, Node::kLayerCount - 1);
        return false;
    }
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignore) {
        // Both masks change to keep the relation symmetric: ignoring (2, 5) clears bit 5 in mask 2
        // and bit 2 in mask 5.
        masks_[ua] &= ~(1u << b);
        masks_[ub] &= ~(1u << a);
    } else {
        masks_[ua] |= 1u << b;
        masks_[ub] |= 1u << a;
    }
    return true;
}

// An out-of-range layer answers false without a lookup.
bool LayerFilter::IsIgnored(int a, int b) const { return ValidLayer(a) && ValidLayer(b) && !Meet(a, b); }

bool LayerFilter::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const ColliderSlot* a = SlotOf(fixtureA);
    const ColliderSlot* b = SlotOf(fixtureB);
    return !a || !b || Meet(a->layer, b->layer);
}

}  // namespace engine::physics
