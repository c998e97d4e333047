#pragma once
// Which node layers meet: a symmetric 32 x 32 table, every pair meeting by
// default. Box2D asks it for every new pair of fixtures.

#include "platform/core/Node.h"

#include <box2d/b2_world_callbacks.h>

#include <array>
#include <cstdint>

namespace engine::physics {

class LayerFilter : public b2ContactFilter {
public:
    LayerFilter();

    // False (and logged) for a layer outside 0..31.
    bool SetIgnored(int a, int b, bool ignore);
    bool IsIgnored(int a, int b) const;
    bool Meet(int a, int b) const { return (masks_[static_cast<size_t>(a)] >> b) & 1u; }
    void MeetAll();

    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

private:
    std::array<uint32_t, Node::kLayerCount> masks_{};
};

}  // namespace engine::physics
