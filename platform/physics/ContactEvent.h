#pragma once
// One recorded change of a contact, with both sides as they were when it
// was recorded (a side may be gone by the time it is delivered).

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Node;
}

namespace engine::physics {

class Collider2D;

enum class ContactPhase { Enter, Stay, Exit };

struct ContactSide {
    Ref<Collider2D> collider;
    Ref<Node> node;
    std::string name;
    std::string tag;
    Vec2 velocity;  // of its body when recorded (world units/s)
};

struct ContactEvent {
    bool trigger = false;
    ContactPhase phase = ContactPhase::Enter;
    ContactSide a;
    ContactSide b;
};

}  // namespace engine::physics
