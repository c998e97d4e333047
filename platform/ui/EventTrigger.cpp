/*
 * Keeps one listener list per event type, indexed by the enum value, and runs the matching list
 * when a pointer event arrives. The id from AddListener goes back to RemoveListener with the same
 * type, because each list is searched alone.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/Node.h"

namespace engine::ui {

int EventTrigger::AddListener(EventTriggerType type, Callback fn) {
    return entries_[static_cast<size_t>(type)].Add(std::move(fn));
}

bool EventTrigger::RemoveListener(EventTriggerType type, int id) {
    return entries_[static_cast<size_t>(type)].Remove(id);
}

void EventTrigger::Clear() {
    for (auto& e : entries_) e.Clear();
}

size_t EventTrigger::ListenerCount(EventTriggerType type) const { return entries_[static_cast<size_t>(type)].Count(); }

// Worked out from the current counts on each call, so adding or removing a drag listener takes
// effect at once.
bool EventTrigger::AcceptsDrag() const {
    return ListenerCount(EventTriggerType::BeginDrag) + ListenerCount(EventTriggerType::Drag) +
               ListenerCount(EventTriggerType::EndDrag) + ListenerCount(EventTriggerType::InitializePotentialDrag) >
           0;
}

EventTrigger& EventTrigger::Ensure(Node& node) {
    if (EventTrigger* t = node.GetComponent<EventTrigger>()) return *t;
    return node.AddComponent<EventTrigger>();
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& e) {
    entries_[static_cast<size_t>(type)].Invoke("event trigger listener", e);
}

}  // namespace engine::ui
