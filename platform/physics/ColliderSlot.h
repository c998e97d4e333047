#pragma once
// The service's record of one collider's fixture. Box2D fixtures point at
// their slot (user data), so the contact listener and filter never touch the
// scene tree through raw pointers.

#include "platform/core/Ref.h"

#include <cstdint>

class b2Fixture;

namespace engine {
class Node;
}

namespace engine::physics {

class Collider2D;

struct ColliderSlot {
    uint64_t id = 0;  // unique for the life of the service: orders contact pairs
    Ref<Collider2D> collider;
    Ref<Node> node;
    b2Fixture* fixture = nullptr;
    int layer = 0;  // the node's layer the fixture was filtered with
};

}  // namespace engine::physics
