/*
 * Exercises the iOS login events: Start asks whether login is available, a negative answer hides
 * the login button, and a click on it starts a login whose result is logged.
 */
#include "account/demos/IOSLoginDemo.h"

#include "account/Events.h"
#include "account/demos/DemoButtons.h"
#include "foundation/Debug.h"

namespace Quon::Kesh {

void IOSLoginDemo::Start() {
    // Both listeners must be in place before the query that ends Start, or an immediate answer
    // would be missed and the button would stay visible.
    Events::IOSLogin::IOSLoginCallBackEvent.On(this, &IOSLoginDemo::OnLogin);
    Events::IOSLogin::IOSLoginEnableCallBackEvent.On(this, &IOSLoginDemo::OnEnable);
    listening_ = true;
    Demos::BindButton(*this, "IOS登录", [](engine::Node&) { Events::IOSLogin::IOSLoginEvent.Emit(); });
    Demos::BindSceneButton(*this, "GoLoginHall", "LoginHall");
    // Off Apple platforms the answer comes back before Emit returns.
    Events::IOSLogin::IOSLoginEnableEvent.Emit();
}

void IOSLoginDemo::OnDestroy() {
    // Without a completed subscription in Start there is nothing to remove.
    if (!listening_) return;
    Events::IOSLogin::IOSLoginCallBackEvent.Off(this, &IOSLoginDemo::OnLogin);
    Events::IOSLogin::IOSLoginEnableCallBackEvent.Off(this, &IOSLoginDemo::OnEnable);
}

void IOSLoginDemo::OnLogin(std::string userId, std::string nickName) {
    Debug::Log("IOS login userId: " + userId + " nickName: " + nickName);
}

void IOSLoginDemo::OnEnable(IOSLoginModule::CallbackStruct res) {
    Debug::Log("IOS login enable: " + std::string(res.result ? "true" : "false") + " msg: " + res.msg);
    if (res.result) return;
    // The search begins at the root, as in BindButton, and the name must stay the same as the one
    // bound in Start.
    if (engine::Node* button = GetNode().Root().FindDeep("IOS登录", true)) button->SetActive(false);
}

}  // namespace Quon::Kesh
