/*
 * Carries payment, initialisation and exit calls to the Vivo Java class and turns its JSON answers
 * into events. The calls are static and go through the current JavaBridge, so they need no living
 * component. The component itself only loads its settings in Awake and then destroys its object.
 * Its exit listener depends on the static vivoModule pointing to it.
 */
#include "account/VivoModule.h"

#include "account/BridgeRecord.h"
#include "account/Events.h"
#include "foundation/Debug.h"
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/Settings.h"

namespace Quon::Kesh {
namespace {

using engine::bridge::JavaBridge;

engine::bridge::JavaValue GetAndroidString(const std::string& str) { return JavaBridge::Current().NewString(str); }

}  // namespace

void VivoModule::Awake() {
    APP_ID = engine::Settings::String("/store/vivo_app_id");
    APP_KEY = engine::Settings::String("/store/vivo_app_key");
    CP_ID = engine::Settings::String("/store/vivo_cp_id");
    CallbackUrl = engine::Settings::String("/store/vivo_callback_url");
    // The SDK's scene object is off: the bridge object goes at once.
    GetWorld().Destroy(GetNode());
}

// Only a kept instance listens for the back key; none is ever kept.
void VivoModule::Start() {
    // With vivoModule null, TryGet differs from this and Start returns before subscribing.
    if (vivoModule.TryGet() != this) return;
    Events::ChannelSDK::ExitGameCallBackEvent.On(this, &VivoModule::ExitGameCallBack);
}

void VivoModule::OnDestroy() {
    // The same test as in Start, so Off runs only for an instance that could have called On.
    if (vivoModule.TryGet() != this) return;
    Events::ChannelSDK::ExitGameCallBackEvent.Off(this, &VivoModule::ExitGameCallBack);
}

void VivoModule::ExitGameCallBack() { ExitGame(); }

void VivoModule::payWithoutLogin(const std::string& cpOrderNumber, const std::string& orderAmount,
                                 const std::string& productName, const std::string& productDesc,
                                 const std::string& order) {
    // All five values cross as Java strings, the amount included, in this method's parameter
    // order.
    JavaBridge::Current().CallStatic(engine::bridge::kVivoClass, "payWithoutLogin",
                                     {GetAndroidString(cpOrderNumber), GetAndroidString(orderAmount),
                                      GetAndroidString(productName), GetAndroidString(productDesc),
                                      GetAndroidString(order)});
}

void VivoModule::initSDK(const std::string& appId, const std::string& appKey, const std::string& cpId,
                         const std::string& callbackUrl) {
    // Only the id and the key are required here; an empty cpId or callbackUrl is still passed on
    // to Java.
    if (appId.empty() || appKey.empty()) {
        Debug::Log("vivo 初始化异常!~ 请把相应的参数填入预制体属性中!~");
        return;
    }
    JavaBridge::Current().CallStatic(engine::bridge::kVivoClass, "initSDK",
                                     {GetAndroidString(appId), GetAndroidString(appKey), GetAndroidString(cpId),
                                      false, GetAndroidString(callbackUrl)});
}

void VivoModule::ExitGame() { JavaBridge::Current().CallStatic(engine::bridge::kVivoClass, "ExitGame"); }

// Accepts the transaction number and does nothing with it; no call reaches Java.
void VivoModule::reportOrderComplete(const std::string&) {}

void VivoModule::vivoCallback(const std::string& data) {
    // Text that cannot be read as a CallbackStruct raises no event. The result flag is not tested
    // here, so listeners get failures as well as successes.
    if (const auto record = ReadBridgeRecord<CallbackStruct>(data)) Events::VivoSDK::CallBackEvent.Emit(*record);
}

}  // namespace Quon::Kesh
