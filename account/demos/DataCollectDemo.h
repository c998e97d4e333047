#pragma once
// Test scene of the analytics events: a second after it starts, one event of
// each kind with fixed test values.

#include "platform/core/Component.h"

namespace Quon::Kesh {

class DataCollectDemo : public engine::Component {
public:
    void Start() override;

private:
    void SendAll();
};

}  // namespace Quon::Kesh
