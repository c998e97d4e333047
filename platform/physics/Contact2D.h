#pragma once
// What a contact callback receives, and the interface of components that
// want contact callbacks. The physics service calls them after each step,
// never from inside Box2D, on the active components of both nodes.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Node;
}

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

struct Contact2D {
    Ref<Collider2D> collider;    // the other collider; dead when it was destroyed
    Ref<Rigidbody2D> rigidbody;  // the other collider's body component, if it has one
    Ref<Node> node;              // the other node
    std::string name;            // the other node's name and tag when the contact changed
    std::string tag;
    Ref<Collider2D> ownCollider;  // the receiving side's collider
    // Own velocity minus the other's when the contact began or ended (world units/s).
    Vec2 relativeVelocity;
    // Own body's velocity after the step, that is after the bounce (zero without a body).
    Vec2 velocity;
};

// Mixed into a Component; every hook is optional.
class ContactReceiver2D {
public:
    virtual ~ContactReceiver2D() = default;
    virtual void OnCollisionEnter2D(const Contact2D& /*contact*/) {}
    virtual void OnCollisionExit2D(const Contact2D& /*contact*/) {}
    virtual void OnTriggerEnter2D(const Contact2D& /*contact*/) {}
    virtual void OnTriggerStay2D(const Contact2D& /*contact*/) {}
    virtual void OnTriggerExit2D(const Contact2D& /*contact*/) {}
};

}  // namespace engine::physics
