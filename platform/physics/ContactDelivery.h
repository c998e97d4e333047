#pragma once
// Delivers recorded contact events to the ContactReceiver2D components of
// both nodes, each call guarded: a failing callback is logged with both node
// names and the rest go on. Nodes that are gone, inactive or being destroyed
// receive nothing; their partner still does.

#include "platform/physics/ContactEvent.h"

#include <vector>

namespace engine::physics {

void DeliverContacts(const std::vector<ContactEvent>& events);

}  // namespace engine::physics
