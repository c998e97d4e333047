/*
 * Binds four buttons to bridge calls with fixed values and polls the back key once per Update. It
 * subscribes to no event, so it needs no OnDestroy; its only event is the exit one it emits.
 */
#include "account/demos/XiaoMiDemo.h"

#include "account/Events.h"
#include "account/XiaoMiModule.h"
#include "account/demos/DemoButtons.h"
#include "platform/services/DeviceInfo.h"

namespace Quon::Kesh {
namespace {

// Shared by repeatpay and unrepeatpay; moneypayment takes an amount without a product.
constexpr const char* kTestProduct = "com.quon.kesh.test.diamond1";

}  // namespace

void XiaoMiDemo::Start() {
    Demos::BindButton(*this, "repeatpay",
                      [](engine::Node&) { XiaoMiModule::repeatpay(kTestProduct, 1, "order", "userinfo"); });
    Demos::BindButton(*this, "unrepeatpay",
                      [](engine::Node&) { XiaoMiModule::unrepeatpay(kTestProduct, 1, "order", "userinfo"); });
    Demos::BindButton(*this, "moneypayment",
                      [](engine::Node&) { XiaoMiModule::moneypayment(1, "order", "userinfo"); });
    Demos::BindButton(*this, "OrderReport", [](engine::Node&) { XiaoMiModule::OrderReport(true, "购买成功!~"); });
}

void XiaoMiDemo::Update(float) {
    if (engine::DeviceInfo::BackPressed()) Events::ChannelSDK::ExitGameCallBackEvent.Emit();
}

}  // namespace Quon::Kesh
