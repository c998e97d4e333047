#pragma once
// The Xiaomi game-center SDK on the Java side ("MiCommplatform"): agreement,
// login, payments and the exit dialog, each answer forwarded to one of the
// listener interfaces. Working code that the shipped build never calls.

#include "account/XiaoMiGameSDK.h"
#include "account/XiaoMiSingleton.h"

#include <memory>
#include <string>

namespace engine::bridge {
class JavaObject;
}

namespace Quon::Kesh {

class XiaoMiSDKAndroid : public XiaoMiSingleton<XiaoMiSDKAndroid> {
public:
    std::shared_ptr<engine::bridge::JavaObject> activity;
    std::shared_ptr<engine::bridge::JavaObject> sdk;
    bool isUserAgreed = false;

    void Init();
    // Once per process.
    void OnUserAgreed();
    // The callbacks must outlive the SDK's answer (the module keeps them).
    void OnStartLogin(std::shared_ptr<Xiaomi::GameSDK::IMiSDKLoginCallback> callback);
    void OnProduceCodePay(const std::string& productCode, int count, const std::string& cpOrderId,
                          const std::string& cpUserInfo, std::shared_ptr<Xiaomi::GameSDK::IMiSDKPayCallback> callback);
    void OnAmountPay(int amount, const std::string& cpOrderId, const std::string& cpUserInfo,
                     std::shared_ptr<Xiaomi::GameSDK::IMiSDKPayCallback> callback);
    void OnAppExit(std::shared_ptr<Xiaomi::GameSDK::IMiSDKExitCallback> callback);

private:
    void Pay(const std::shared_ptr<engine::bridge::JavaObject>& buyInfo,
             std::shared_ptr<Xiaomi::GameSDK::IMiSDKPayCallback> callback);
};

}  // namespace Quon::Kesh
