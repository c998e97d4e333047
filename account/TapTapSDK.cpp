/*
 * Connects the TapTap SDK to the game's event channels. Awake keeps the first instance, reads the
 * settings and subscribes to the login request; Start then makes its root persistent and
 * initialises the SDK. A login request runs the SDK's asynchronous login, and DealLogin turns the
 * outcome into one result event. The static taptapsdk decides which instance is kept, and kept_
 * records it for Start and OnDestroy.
 */
#include "account/TapTapSDK.h"

#include "account/BuildInfo.h"
#include "account/Events.h"
#include "foundation/Debug.h"
#include "platform/bridge/TapTapSdk.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <fmt/format.h>

namespace Quon::Kesh {
namespace {

using engine::bridge::TapTapLogin;
using engine::bridge::TapTapSdk;

void Raise(const TapTapSDK::taptapLoginCallBackStruct& result) {
    Events::TapTapSDK::TapTapLoginCallBackEvent.Emit(result);
}

void DealLogin(const TapTapLogin& login) {
    if (const auto& user = login.User()) {
        Raise({true, 1, "登录成功!~", user->objectId, user->nickname, user->avatar});
        TapTapSdk::Current().SetUser(user->objectId);
        return;
    }
    // A reply with neither user nor error gets a default-constructed error, so the branches below
    // can still report a failure.
    const auto error = login.Error().value_or(engine::bridge::TapTapError{});
    if (!error.fromSdk) {
        Debug::Log("taptap:" + error.message);
        Raise({false, 0, error.message, "", "", ""});
        return;
    }
    Debug::Log(fmt::format("taptap: encounter exception:{0} message:{1}", error.code, error.message));
    // SDK failures keep their code but get a fixed text, whereas the non-SDK branch above sends
    // code 0 with the error's own message.
    if (error.code == TapTapSDK::kCancelledCode) {
        Debug::Log("taptap 登录取消");
        Raise({false, TapTapSDK::kCancelledCode, "登录取消!~", "", "", ""});
    } else {
        Debug::Log("taptap 其他错误");
        Raise({false, error.code, "异常错误!~", "", "", ""});
    }
}

}  // namespace

void TapTapSDK::Awake() {
    if (taptapsdk.Alive()) {
        GetNode().SetActive(false);
        GetWorld().Destroy(GetNode());
        return;
    }
    kept_ = true;
    taptapsdk = this;
    const engine::bridge::TapTapConfig fromSettings = TapTapSdk::ConfigFromSettings();
    ClientID = fromSettings.clientId;
    ClientToken = fromSettings.clientToken;
    ServerURL = fromSettings.serverUrl;
    Events::TapTapSDK::TapTapLoginEvent.On(this, &TapTapSDK::Login);
}

void TapTapSDK::Start() {
    if (!kept_) return;
    // Kept from here, not from Awake: a scene load skips enabling roots that
    // became persistent while it woke them.
    GetWorld().MakePersistent(GetNode().Root());
    InitTapTap();
}

void TapTapSDK::OnDestroy() {
    // A discarded copy never subscribed, so it has nothing to remove.
    if (kept_) Events::TapTapSDK::TapTapLoginEvent.Off(this, &TapTapSDK::Login);
}

void TapTapSDK::InitTapTap() {
    const std::string channel = BuildInfo::AnalyticsChannelLabel();
    // One empty value is enough to skip Init altogether.
    if (ClientID.empty() || ClientToken.empty() || ServerURL.empty()) {
        engine::Log::Error("taptap 初始化异常!~ 请把相应的参数填入预制体属性中!~");
        return;
    }
    engine::bridge::TapTapConfig config;
    config.clientId = ClientID;
    config.clientToken = ClientToken;
    config.serverUrl = ServerURL;
    config.region = engine::bridge::TapTapRegion::MainlandChina;
    config.analytics = {true, channel, BuildInfo::AppVersion(), false};
    TapTapSdk::Current().Init(config);
}

// DealLogin is a free function, so the pending login holds no pointer to this component.
void TapTapSDK::Login() { TapTapSdk::Current().LoginAsync(DealLogin); }

}  // namespace Quon::Kesh
