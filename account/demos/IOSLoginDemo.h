#pragma once
// Test scene of the Apple sign-in bridge: asks whether sign-in is available
// when it starts (hiding its button when not), signs in on a tap and writes
// the answers to the developer log.

#include "account/IOSLoginModule.h"
#include "platform/core/Component.h"

#include <string>

namespace Quon::Kesh {

class IOSLoginDemo : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnLogin(std::string userId, std::string nickName);
    void OnEnable(IOSLoginModule::CallbackStruct res);
    bool listening_ = false;
};

}  // namespace Quon::Kesh
