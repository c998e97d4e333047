#pragma once
// The Apple sign-in bridge. It answers the login scene's two requests: is
// Apple sign-in available, and sign in. Off Apple platforms it answers at
// once that it is not available and ignores sign-in requests; on Apple
// platforms the native plug-in reports through IOSLoginCallBack. Placed in
// the login scene; the first instance lives for the whole process and any
// later copy removes its own object as it is created.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <string>

namespace Quon::Kesh {

class IOSLoginModule : public engine::Component {
public:
    struct CallbackStruct {
        std::string FuncName;
        bool result = false;
        std::string msg;
    };
    // The sign-in result, carried as JSON text in CallbackStruct::msg.
    struct iosLoginMsg {
        std::string userId;
        std::string strNickName;
    };

    static inline engine::Ref<IOSLoginModule> iosLoginModule;
    static inline const engine::ProcessState::Registration processState_{"Quon::Kesh::IOSLoginModule",
                                                                         [] { iosLoginModule = nullptr; }};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    // Request listeners.
    void Login();
    void IOSLoginEnable();
    // Native entry point.
    void IOSLoginCallBack(const std::string& data);

private:
    bool kept_ = false;
};

}  // namespace Quon::Kesh
