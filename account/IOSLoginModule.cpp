#include "account/IOSLoginModule.h"

#include "account/BridgeRecord.h"
#include "account/Events.h"
#include "platform/bridge/AppleSignIn.h"
#include "platform/bridge/BridgeNames.h"
#include "platform/core/World.h"

#include "platform/core/Json.h"

namespace Quon::Kesh {
namespace {

using engine::bridge::AppleSignIn;

// Nothing for a message that is not an object holding a non-empty user id.
std::optional<IOSLoginModule::iosLoginMsg> ReadSignIn(const std::string& msg) {
    const auto parsed = engine::json::Parse(msg);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& j = *parsed;
    IOSLoginModule::iosLoginMsg out;
    if (const auto id = j.find("userId"); id != j.end() && id->is_string()) out.userId = id->get<std::string>();
    if (const auto name = j.find("strNickName"); name != j.end() && name->is_string()) {
        out.strNickName = name->get<std::string>();
    }
    if (out.userId.empty()) return std::nullopt;
    return out;
}

}  // namespace

void IOSLoginModule::Awake() {
    if (iosLoginModule.Alive()) {
        GetNode().SetActive(false);
        GetWorld().Destroy(GetNode());
        return;
    }
    kept_ = true;
    iosLoginModule = this;
    AnswerMessage(engine::bridge::kAppleSignInCallback, [this](const std::string& data) { IOSLoginCallBack(data); });
    Events::IOSLogin::IOSLoginEvent.On(this, &IOSLoginModule::Login);
    Events::IOSLogin::IOSLoginEnableEvent.On(this, &IOSLoginModule::IOSLoginEnable);
}

void IOSLoginModule::Start() {
    // Kept from here, not from Awake: a scene load skips enabling roots that
    // became persistent while it woke them.
    if (kept_) GetWorld().MakePersistent(GetNode().Root());
}

void IOSLoginModule::OnDestroy() {
    if (!kept_) return;
    Events::IOSLogin::IOSLoginEvent.Off(this, &IOSLoginModule::Login);
    Events::IOSLogin::IOSLoginEnableEvent.Off(this, &IOSLoginModule::IOSLoginEnable);
}

void IOSLoginModule::Login() {
    if (AppleSignIn::Available()) AppleSignIn::SignIn();
}

void IOSLoginModule::IOSLoginEnable() {
    // Off Apple platforms the answer is raised before this returns.
    if (const auto answer = AppleSignIn::RequestAvailability()) {
        Events::IOSLogin::IOSLoginEnableCallBackEvent.Emit(CallbackStruct{answer->funcName, answer->result, answer->msg});
    }
}

void IOSLoginModule::IOSLoginCallBack(const std::string& data) {
    const auto record = ReadBridgeRecord<CallbackStruct>(data);
    if (!record) return;
    if (record->FuncName == "iosLoginResultCallback") {
        // Only a successful sign-in with a user id logs anyone in.
        if (!record->result) return;
        if (const auto signIn = ReadSignIn(record->msg)) {
            Events::IOSLogin::IOSLoginCallBackEvent.Emit(signIn->userId, signIn->strNickName);
        }
    } else if (record->FuncName == "iosLoginEnableResultCallback") {
        Events::IOSLogin::IOSLoginEnableCallBackEvent.Emit(*record);
    }
}

}  // namespace Quon::Kesh
