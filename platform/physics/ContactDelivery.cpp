/*
 * Turns each recorded contact event into callbacks for both nodes, side a first. For each side the
 * trigger flag and phase choose one member function, which is then called on the node's active
 * receivers in component order. The event supplies names and relative velocity as recorded, while
 * node state and rigidbody are looked up at delivery, since earlier callbacks may have changed
 * them. An exception from a callback is logged and the loop goes on.
 */
#include "platform/physics/ContactDelivery.h"

#include "platform/core/Guard.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Contact2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <fmt/format.h>

#include <typeinfo>

namespace engine::physics {
namespace {

using Hook = void (ContactReceiver2D::*)(const Contact2D&);

Hook HookFor(bool trigger, ContactPhase phase) {
    if (trigger) {
        switch (phase) {
            case ContactPhase::Enter: return &ContactReceiver2D::OnTriggerEnter2D;
            case ContactPhase::Stay: return &ContactReceiver2D::OnTriggerStay2D;
            case ContactPhase::Exit: return &ContactReceiver2D::OnTriggerExit2D;
        }
    }
    // Anything but Enter maps to the exit hook here, so DeliverTo has to drop a collision Stay
    // beforehand.
    return phase == ContactPhase::Enter ? &ContactReceiver2D::OnCollisionEnter2D
                                        : &ContactReceiver2D::OnCollisionExit2D;
}

const char* HookName(bool trigger, ContactPhase phase) {
    // Columns follow the order of ContactPhase, so a trigger Exit reads names[1][2]; reordering
    // the enum would mislabel the log.
    static const char* const names[2][3] = {
        {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"},
        {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"}};
    return names[trigger ? 1 : 0][static_cast<int>(phase)];
}

// Formatted only when a callback fails: delivery stays cheap.
void LogFailure(const Component& component, const char* hook, const Node& node, const ContactSide& other,
                const char* message) {
    const std::string type = component.TypeName().empty() ? typeid(component).name() : component.TypeName();
    LogStepError(fmt::format("{}.{} of \"{}\" with \"{}\"", type, hook, node.Path(), other.name), message);
}

Contact2D ContactFor(const ContactSide& self, const ContactSide& other) {
    Contact2D c;
    c.collider = other.collider;
    if (const Collider2D* collider = other.collider.TryGet()) c.rigidbody = collider->AttachedRigidbody();
    c.node = other.node;
    c.name = other.name;
    c.tag = other.tag;
    c.ownCollider = self.collider;
    // Swapping the sides flips the sign: own (3, 0) against (-1, 0) gives (4, 0), and the partner
    // gets (-4, 0).
    c.relativeVelocity = self.velocity - other.velocity;
    const Collider2D* own = self.collider.TryGet();
    const Rigidbody2D* body = own ? own->AttachedRigidbody() : nullptr;
    c.velocity = body ? body->Velocity() : Vec2{};
    return c;
}

void DeliverTo(const ContactSide& self, const ContactSide& other, bool trigger, ContactPhase phase) {
    Node* node = self.node.TryGet();
    if (!node || node->IsDestroying() || !node->ActiveInHierarchy()) return;
    if (trigger == false && phase == ContactPhase::Stay) return;
    const Hook hook = HookFor(trigger, phase);
    Contact2D contact;
    bool made = false;
    // Components added by a callback are reached too; removal waits for the frame end.
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* component = node->ComponentAt(i);
        auto* receiver = dynamic_cast<ContactReceiver2D*>(component);
        if (!receiver || !component->IsActiveAndEnabled()) continue;
        // Built for the first active receiver and shared by the rest, so a node without one costs
        // no string copies.
        if (!made) {
            contact = ContactFor(self, other);
            made = true;
        }
        try {
            (receiver->*hook)(contact);
        } catch (const std::exception& e) {
            LogFailure(*component, HookName(trigger, phase), *node, other, e.what());
        } catch (...) {
            LogFailure(*component, HookName(trigger, phase), *node, other, "unknown exception");
        }
        // A callback may have destroyed the node, and the loop condition would then read through a
        // dead pointer.
        if (!self.node.Alive()) return;
    }
}

}  // namespace

void DeliverContacts(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        DeliverTo(e.a, e.b, e.trigger, e.phase);
        DeliverTo(e.b, e.a, e.trigger, e.phase);
    }
}

}  // namespace engine::physics
