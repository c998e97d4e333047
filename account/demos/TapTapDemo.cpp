/*
 * Login here runs over a pair of events: the button emits the request, and the answer arrives on a
 * second event that Start subscribed to before binding the button. OnDestroy ends that
 * subscription.
 */
#include "account/demos/TapTapDemo.h"

#include "account/Events.h"
#include "account/demos/DemoButtons.h"
#include "foundation/Debug.h"

namespace Quon::Kesh {

void TapTapDemo::Start() {
    Events::TapTapSDK::TapTapLoginCallBackEvent.On(this, &TapTapDemo::OnLogin);
    listening_ = true;
    Demos::BindButton(*this, "taptap登录", [](engine::Node&) { Events::TapTapSDK::TapTapLoginEvent.Emit(); });
    Demos::BindSceneButton(*this, "GoLoginHall", "LoginHall");
}

void TapTapDemo::OnDestroy() {
    if (!listening_) return;
    Events::TapTapSDK::TapTapLoginCallBackEvent.Off(this, &TapTapDemo::OnLogin);
}

void TapTapDemo::OnLogin(TapTapSDK::taptapLoginCallBackStruct res) {
    // The std::string wrapper is needed because two character pointers cannot be joined with +.
    Debug::Log("result: " + std::string(res.result ? "true" : "false"));
    Debug::Log("code: " + std::to_string(res.code));
    Debug::Log("msg: " + res.msg);
    Debug::Log("objectId: " + res.objectId);
    Debug::Log("nickname: " + res.nickname);
    Debug::Log("avatar: " + res.avatar);
}

}  // namespace Quon::Kesh
