#pragma once
// The Oppo store SDK's bridge. The SDK is switched off in every build
// (IsAndroid() is false): the component removes its own object as it is
// created and the payment operations do nothing. What stays working is the
// native callback, which turns the SDK's JSON answer into an OppoSDK event.
// The app secret and callback URL are settings, never logged.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <string>

namespace Quon::Kesh {

class OppoModule : public engine::Component {
public:
    struct CallbackStruct {
        std::string FuncName;
        bool result = false;
        std::string msg;
    };

    static inline engine::Ref<OppoModule> oppoModule;  // never set while the SDK is off
    static inline const engine::ProcessState::Registration processState_{"Quon::Kesh::OppoModule",
                                                                         [] { oppoModule = nullptr; }};

    // Settings "/store/oppo_app_secret" and "/store/oppo_callback_url".
    std::string appSecret;
    std::string CallbackUrl;

    void Awake() override;

    static bool IsAndroid() { return false; }
    static void initOppo(const std::string& appSecret, const std::string& CallbackUrl);
    static void sdkDoLoign();
    static void doPay(const std::string& ProductDesc, const std::string& ProductName, int amount,
                      const std::string& order);
    static void doSinglePay(const std::string& ProductDesc, const std::string& ProductName, int amount,
                            const std::string& order);
    static void doGetTokenAndSsoid();
    static void getVIPGrade();
    static void sendRoleInfo(const std::string& roleId, const std::string& roleName, int roleLevel, int realmId,
                             const std::string& realmName, const std::string& chapter);
    static void getVerifiedInfo();

    // Native entry point: raises OppoSDK.CallBackEvent whatever FuncName says.
    static void oppoCallback(const std::string& data);
};

}  // namespace Quon::Kesh
