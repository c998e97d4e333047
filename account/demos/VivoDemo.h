#pragma once
// Test scene of the Vivo bridge: a one-yuan test payment under a fresh order
// number; the bridge's answers go to the developer log.

#include "account/VivoModule.h"
#include "platform/core/Component.h"

namespace Quon::Kesh {

class VivoDemo : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnResult(VivoModule::CallbackStruct res);
    bool listening_ = false;
};

}  // namespace Quon::Kesh
