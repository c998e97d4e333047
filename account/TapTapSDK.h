#pragma once
// Starts the TapTap SDK with its analytics service (which carries every
// analytics event of the app) and offers TapTap login on
// Events::TapTapSDK::TapTapLoginEvent (only a test scene raises it). Placed
// in the login scene; the first instance lives for the whole process and
// any later copy removes its own object as it is created.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <string>

namespace Quon::Kesh {

class TapTapSDK : public engine::Component {
public:
    struct taptapLoginCallBackStruct {
        bool result = false;
        int code = 0;
        std::string msg;
        std::string objectId;
        std::string nickname;
        std::string avatar;
    };

    static constexpr int kCancelledCode = 80002;
    static inline engine::Ref<TapTapSDK> taptapsdk;
    static inline const engine::ProcessState::Registration processState_{"Quon::Kesh::TapTapSDK",
                                                                         [] { taptapsdk = nullptr; }};

    // From the settings ("/taptap/..."); the token is never logged.
    std::string ClientID;
    std::string ClientToken;
    std::string ServerURL;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    void InitTapTap();
    // Listener of the login request: runs the SDK's login, whose result
    // comes back on the main thread and is raised on the result channel.
    void Login();

private:
    bool kept_ = false;
};

}  // namespace Quon::Kesh
