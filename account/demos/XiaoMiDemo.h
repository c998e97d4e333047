#pragma once
// Test scene of the Xiaomi bridge: the payment operations and the order
// report with fixed test values, and the back key announced on the exit
// channel, as the exit watcher does.

#include "platform/core/Component.h"

namespace Quon::Kesh {

class XiaoMiDemo : public engine::Component {
public:
    void Start() override;
    void Update(float dt) override;
};

}  // namespace Quon::Kesh
