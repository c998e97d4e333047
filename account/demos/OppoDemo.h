#pragma once
// Test scene of the Oppo bridge: one button per operation, called with fixed
// test values; the bridge's answers go to the developer log.

#include "account/OppoModule.h"
#include "platform/core/Component.h"

namespace Quon::Kesh {

class OppoDemo : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnResult(OppoModule::CallbackStruct res);
    bool listening_ = false;
};

}  // namespace Quon::Kesh
