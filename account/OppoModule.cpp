#include "account/OppoModule.h"

#include "account/BridgeRecord.h"
#include "account/Events.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/Settings.h"

namespace Quon::Kesh {

void OppoModule::Awake() {
    appSecret = engine::Settings::String("/store/oppo_app_secret");
    CallbackUrl = engine::Settings::String("/store/oppo_callback_url");
    // The SDK is off in every build: the bridge object goes at once.
    GetWorld().Destroy(GetNode());
}

// The SDK being off, no operation reaches Java.
void OppoModule::initOppo(const std::string&, const std::string&) {}
void OppoModule::sdkDoLoign() {}
void OppoModule::doPay(const std::string&, const std::string&, int, const std::string&) {}
void OppoModule::doSinglePay(const std::string&, const std::string&, int, const std::string&) {}
void OppoModule::doGetTokenAndSsoid() {}
void OppoModule::getVIPGrade() {}
void OppoModule::sendRoleInfo(const std::string&, const std::string&, int, int, const std::string&,
                              const std::string&) {}
void OppoModule::getVerifiedInfo() {}

void OppoModule::oppoCallback(const std::string& data) {
    if (const auto record = ReadBridgeRecord<CallbackStruct>(data)) Events::OppoSDK::CallBackEvent.Emit(*record);
}

}  // namespace Quon::Kesh
