#pragma once
// Test scene of the WeChat bridge: login and the three shares, results to
// the developer log (tokens masked).

#include "account/WeChatModule.h"
#include "platform/core/Component.h"

namespace Quon::Kesh {

class WeChatLoginDemo : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLogin(WeChatModule::AccessTokenRes res);
    void OnShare(WeChatModule::wxCallbackStruct res);
    WeChatModule::ShareType ShareTarget() const;
    bool listening_ = false;
};

}  // namespace Quon::Kesh
