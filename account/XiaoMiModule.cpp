#include "account/XiaoMiModule.h"

#include "account/BridgeRecord.h"
#include "account/Events.h"
#include "foundation/Debug.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace Quon::Kesh {

void XiaoMiModule::Awake() {
    // The SDK is off in every build: the bridge object goes at once.
    GetWorld().Destroy(GetNode());
}

// Only a kept instance logs in and listens for the back key; none is ever kept.
void XiaoMiModule::Start() {
    if (xiaomiModule.TryGet() != this) return;
    login();
    Events::ChannelSDK::ExitGameCallBackEvent.On(this, &XiaoMiModule::ExitGameCallBack);
}

void XiaoMiModule::OnDestroy() {
    if (xiaomiModule.TryGet() != this) return;
    Events::ChannelSDK::ExitGameCallBackEvent.Off(this, &XiaoMiModule::ExitGameCallBack);
}

void XiaoMiModule::ExitGameCallBack() { ExitGame(); }

// The SDK being off, no operation reaches Java.
void XiaoMiModule::login() {}
void XiaoMiModule::repeatpay(const std::string&, int, const std::string&, const std::string&) {}
void XiaoMiModule::unrepeatpay(const std::string&, int, const std::string&, const std::string&) {}
void XiaoMiModule::produceCodePay(const std::string&, int, const std::string&, const std::string&) {}
void XiaoMiModule::moneypayment(int, const std::string&, const std::string&) {}
void XiaoMiModule::OrderReport(bool, const std::string&) {}
void XiaoMiModule::ExitGame() {}

void XiaoMiModule::XiaoMiCallback(const std::string& data) {
    if (const auto record = ReadBridgeRecord<Events::ChannelSDK::CallbackStruct>(data)) {
        Events::ChannelSDK::CallBackEvent.Emit(*record);
    }
}

void XiaoMiModule::MyPayCallback::FinishPayProcess(int code) {
    Events::ChannelSDK::CallbackStruct res{"XiaoMiPay", false, "购买失败!~"};
    if (code == 0) {
        Debug::Log("购买成功，可以发货");
        res.result = true;
        res.msg = "购买成功!~";
    } else if (code == -18005) {
        Debug::Log("重复购买");
        res.msg = "重复购买!~";
    } else if (code == -18004 || code == -12) {
        Debug::Log("购买取消，不要发货");
        res.msg = "购买取消!~";
    } else {
        Debug::Log("购买失败，不要发货");
    }
    Events::ChannelSDK::CallBackEvent.Emit(res);
}

void XiaoMiModule::MyLoginCallback::FinishLoginProcess(int code,
                                                       const std::optional<Xiaomi::GameSDK::MiAccountInfo>& account) {
    if (code == 0 && account) {
        // The session id logs in as the player: only whether there is one is logged.
        Debug::Log("login succeed: id=" + std::to_string(account->uid) + " session=" +
                   (account->sessionId.empty() ? "" : "***"));
    } else {
        Debug::Log("login failed");
    }
}

void XiaoMiModule::MyExitCallback::OnExit(int code) {
    if (code != 10001) return;
    if (engine::World::HasCurrent()) engine::World::Current().RequestQuit();
}

}  // namespace Quon::Kesh
