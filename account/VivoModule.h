#pragma once
// The Vivo store SDK's bridge. The component removes its own object as it
// is created (the SDK's scene object is switched off), but the payment call
// and the native callback are working code: the store pays through
// payWithoutLogin in the Vivo build, and vivoCallback turns the SDK's JSON
// answer into a VivoSDK event. APP_ID, APP_KEY and CP_ID are settings, never
// logged.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <string>

namespace Quon::Kesh {

class VivoModule : public engine::Component {
public:
    struct CallbackStruct {
        std::string FuncName;
        bool result = false;
        std::string msg;
    };

    static inline engine::Ref<VivoModule> vivoModule;  // never set while the SDK object is off
    static inline const engine::ProcessState::Registration processState_{"Quon::Kesh::VivoModule",
                                                                         [] { vivoModule = nullptr; }};

    // Settings "/store/vivo_app_id", "/store/vivo_app_key", "/store/vivo_cp_id", "/store/vivo_callback_url".
    std::string APP_ID;
    std::string APP_KEY;
    std::string CP_ID;
    std::string CallbackUrl;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static bool IsAndroid() { return false; }
    static void payWithoutLogin(const std::string& cpOrderNumber, const std::string& orderAmount,
                                const std::string& productName, const std::string& productDesc,
                                const std::string& order);
    static void initSDK(const std::string& APP_ID, const std::string& APP_KEY, const std::string& CP_ID,
                        const std::string& CallbackUrl);
    static void ExitGame();
    static void reportOrderComplete(const std::string& transNo);

    // Native entry point: raises VivoSDK.CallBackEvent.
    static void vivoCallback(const std::string& data);

private:
    void ExitGameCallBack();
};

}  // namespace Quon::Kesh
