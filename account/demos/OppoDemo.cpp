/*
 * Listens for the bridge's answers first, then ties each button to one static bridge call. The
 * button handlers capture nothing and ignore what happens next: every answer comes back later
 * through OnResult, where FuncName tells which operation it belongs to. The subscription ends with
 * the component.
 */
#include "account/demos/OppoDemo.h"

#include "account/Events.h"
#include "account/demos/DemoButtons.h"
#include "foundation/Debug.h"

namespace Quon::Kesh {

void OppoDemo::Start() {
    Events::OppoSDK::CallBackEvent.On(this, &OppoDemo::OnResult);
    listening_ = true;
    Demos::BindButton(*this, "sendRoleInfo", [](engine::Node&) {
        OppoModule::sendRoleInfo("10001", "测试角色", 1, 1, "测试区", "1");
    });
    Demos::BindButton(*this, "sdkDoLoign", [](engine::Node&) { OppoModule::sdkDoLoign(); });
    Demos::BindButton(*this, "doPay", [](engine::Node&) { OppoModule::doPay("获得1钻石~", "1钻石", 1, "TEST"); });
    Demos::BindButton(*this, "doSinglePay",
                      [](engine::Node&) { OppoModule::doSinglePay("获得1钻石~", "1钻石", 1, "TEST"); });
    Demos::BindButton(*this, "doGetTokenAndSsoid", [](engine::Node&) { OppoModule::doGetTokenAndSsoid(); });
    Demos::BindButton(*this, "getVerifiedInfo", [](engine::Node&) { OppoModule::getVerifiedInfo(); });
    Demos::BindButton(*this, "getVIPGrade", [](engine::Node&) { OppoModule::getVIPGrade(); });
}

void OppoDemo::OnDestroy() {
    // Off names the same object and method as On did; the flag skips it when Start never ran.
    if (listening_) Events::OppoSDK::CallBackEvent.Off(this, &OppoDemo::OnResult);
}

void OppoDemo::OnResult(OppoModule::CallbackStruct res) {
    Debug::Log("FuncName: " + res.FuncName + " result: " + (res.result ? "true" : "false") + " msg: " + res.msg);
}

}  // namespace Quon::Kesh
