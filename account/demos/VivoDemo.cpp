/*
 * Subscribes to the bridge's results, then binds one button that builds an order number from the
 * clock and starts a payment. The answer does not return to the button handler but arrives in
 * OnResult, until OnDestroy unsubscribes.
 */
#include "account/demos/VivoDemo.h"

#include "account/Events.h"
#include "account/demos/DemoButtons.h"
#include "foundation/Debug.h"

#include <chrono>

namespace Quon::Kesh {

void VivoDemo::Start() {
    Events::VivoSDK::CallBackEvent.On(this, &VivoDemo::OnResult);
    listening_ = true;
    Demos::BindButton(*this, "payWithoutLogin", [](engine::Node&) {
        // A new order number each second: the current UTC Unix time.
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        VivoModule::payWithoutLogin(std::to_string(now), "1", "1钻石", "获得1钻石~", "TEST");
    });
}

// Start sets the flag right after subscribing, so a component destroyed before it started has
// nothing to remove.
void VivoDemo::OnDestroy() {
    if (listening_) Events::VivoSDK::CallBackEvent.Off(this, &VivoDemo::OnResult);
}

void VivoDemo::OnResult(VivoModule::CallbackStruct res) {
    Debug::Log("FuncName: " + res.FuncName + " result: " + (res.result ? "true" : "false") + " msg: " + res.msg);
}

}  // namespace Quon::Kesh
