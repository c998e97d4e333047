#pragma once
// Test scene of the diamond store: opens the store panel under its own node
// and logs the result with the pack; a field takes a login token by hand.
// Off the release flag it talks to the test server.

#include "platform/core/Component.h"

namespace Quon::Kesh {

class IAP : public engine::Component {
public:
    void Awake() override;
    void Start() override;
};

}  // namespace Quon::Kesh
