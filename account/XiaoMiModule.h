#pragma once
// The Xiaomi store SDK's bridge. The SDK is switched off in every build
// (IsAndroid() is false): the component removes its own object as it is
// created and the operations do nothing. The listener classes turn the SDK
// layer's answers into a pay result on ChannelSDK.CallBackEvent, a login log
// line, or a quit; XiaoMiCallback does the same for a native JSON answer.

#include "account/XiaoMiGameSDK.h"
#include "account/XiaoMiSDKAndroid.h"
#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>

namespace Quon::Kesh {

class XiaoMiModule : public engine::Component {
public:
    class MyLoginCallback : public Xiaomi::GameSDK::IMiSDKLoginCallback {
    public:
        void FinishLoginProcess(int code, const std::optional<Xiaomi::GameSDK::MiAccountInfo>& account) override;
    };
    class MyPayCallback : public Xiaomi::GameSDK::IMiSDKPayCallback {
    public:
        void FinishPayProcess(int code) override;
    };
    class MyExitCallback : public Xiaomi::GameSDK::IMiSDKExitCallback {
    public:
        void OnExit(int code) override;
    };

    static inline engine::Ref<XiaoMiModule> xiaomiModule;  // never set while the SDK is off
    static inline const std::string AndroidJavaClassString = "com.quon.kesh.xiaomi.XiaoMiModule";
    static inline XiaoMiSDKAndroid* xmsdk = nullptr;  // the singleton's, not owned
    static inline std::shared_ptr<MyLoginCallback> mylogincallback;
    static inline std::shared_ptr<MyPayCallback> mypaycallback;
    static inline std::shared_ptr<MyExitCallback> myexitcallback;
    static inline const engine::ProcessState::Registration processState_{"Quon::Kesh::XiaoMiModule", [] {
                                                                             xiaomiModule = nullptr;
                                                                             xmsdk = nullptr;
                                                                             mylogincallback.reset();
                                                                             mypaycallback.reset();
                                                                             myexitcallback.reset();
                                                                         }};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static bool IsAndroid() { return false; }
    static void login();
    static void repeatpay(const std::string& productCode, int count, const std::string& cpOrderId,
                          const std::string& cpUserInfo);
    static void unrepeatpay(const std::string& productCode, int count, const std::string& cpOrderId,
                            const std::string& cpUserInfo);
    static void produceCodePay(const std::string& productCode, int count, const std::string& cpOrderId,
                               const std::string& cpUserInfo);
    static void moneypayment(int money, const std::string& cpOrderId, const std::string& cpUserInfo);
    static void OrderReport(bool Delivery, const std::string& ErrMsg);
    static void ExitGame();

    // Native entry point: raises ChannelSDK.CallBackEvent.
    static void XiaoMiCallback(const std::string& data);

private:
    void ExitGameCallBack();
};

}  // namespace Quon::Kesh
