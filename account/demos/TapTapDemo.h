#pragma once
// Test scene of the TapTap login, its only caller: a tap asks for the login
// and every field of the answer goes to the developer log.

#include "account/TapTapSDK.h"
#include "platform/core/Component.h"

namespace Quon::Kesh {

class TapTapDemo : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLogin(TapTapSDK::taptapLoginCallBackStruct res);
    bool listening_ = false;
};

}  // namespace Quon::Kesh
