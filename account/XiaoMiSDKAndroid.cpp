/*
 * Drives the Xiaomi SDK's Java object and turns its listener calls into calls on the C++ callback
 * interfaces. Init has to run first, since it fetches the activity and SDK objects used by the
 * other operations; without an SDK object these return and the callback is not called. Login,
 * payment and exit each wrap their callback in a Java proxy, and the two payment forms differ only
 * in how they fill the purchase object before Pay sends it.
 */
#include "account/XiaoMiSDKAndroid.h"

#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/JavaBridge.h"

namespace Xiaomi::GameSDK {

std::optional<MiAccountInfo> MiAccountInfo::parse(const std::shared_ptr<engine::bridge::JavaObject>& parms) {
    // No object stays distinct from an account whose uid is 0, so listeners must test the optional
    // before reading it.
    if (!parms) return std::nullopt;
    MiAccountInfo info;
    info.uid = engine::bridge::JavaAs<std::int64_t>(parms->Get("uid"));
    info.sessionId = engine::bridge::JavaAs<std::string>(parms->Get("sessionId"));
    info.nikename = engine::bridge::JavaAs<std::string>(parms->Get("nikename"));
    return info;
}

}  // namespace Xiaomi::GameSDK

namespace Quon::Kesh {
namespace {

using namespace engine::bridge;

// An answer without arguments yields code 0 instead of a read past the end.
int CodeArg(const JavaArgs& args) { return args.empty() ? 0 : IntArg(args, 0); }

}  // namespace

void XiaoMiSDKAndroid::Init() {
    JavaBridge& java = JavaBridge::Current();
    activity = JavaAs<std::shared_ptr<JavaObject>>(java.GetStatic(kPlayerClass, "currentActivity"));
    sdk = java.CallStatic<std::shared_ptr<JavaObject>>(kMiPlatformClass, "getInstance");
}

void XiaoMiSDKAndroid::OnUserAgreed() {
    // The flag is set only once an SDK object exists. A call made before Init therefore changes
    // nothing, and a later one still reports the agreement.
    if (isUserAgreed || !sdk) return;
    isUserAgreed = true;
    sdk->Call("onUserAgreed", {activity});
}

void XiaoMiSDKAndroid::OnStartLogin(std::shared_ptr<Xiaomi::GameSDK::IMiSDKLoginCallback> callback) {
    if (!sdk) return;
    // The handler holds its own share of the callback, because the answer may arrive after this
    // method has returned.
    auto proxy = JavaBridge::Current().NewProxy(
        kMiLoginListener, [callback](const std::string& method, const JavaArgs& args) -> JavaValue {
            if (method == "finishLoginProcess" && callback) {
                // The account is the second argument. An answer with code 0 alone arrives as (0,
                // nullopt), which XiaoMiModule's login listener logs as a failure.
                callback->FinishLoginProcess(CodeArg(args),
                                             Xiaomi::GameSDK::MiAccountInfo::parse(args.size() > 1 ? ObjectArg(args, 1)
                                                                                                   : nullptr));
            }
            return {};
        });
    sdk->Call("miLogin", {activity, std::shared_ptr<JavaObject>(proxy)});
}

void XiaoMiSDKAndroid::Pay(const std::shared_ptr<JavaObject>& buyInfo,
                           std::shared_ptr<Xiaomi::GameSDK::IMiSDKPayCallback> callback) {
    // Pay uses sdk without a check: both callers return early when it is null, and a new caller
    // must do the same.
    auto proxy = JavaBridge::Current().NewProxy(
        kMiPayListener, [callback](const std::string& method, const JavaArgs& args) -> JavaValue {
            if (method == "finishPayProcess" && callback) callback->FinishPayProcess(CodeArg(args));
            return {};
        });
    sdk->Call("miUniPay", {activity, buyInfo, std::shared_ptr<JavaObject>(proxy)});
}

void XiaoMiSDKAndroid::OnProduceCodePay(const std::string& productCode, int count, const std::string& cpOrderId,
                                        const std::string& cpUserInfo,
                                        std::shared_ptr<Xiaomi::GameSDK::IMiSDKPayCallback> callback) {
    if (!sdk) return;
    // This form names a product and a count; OnAmountPay sets a bare amount instead. Both carry
    // the order id and user info.
    auto buyInfo = JavaBridge::Current().New(kMiBuyInfoClass);
    buyInfo->Call("setProductCode", {productCode});
    buyInfo->Call("setCount", {std::int32_t{count}});
    buyInfo->Call("setCpOrderId", {cpOrderId});
    buyInfo->Call("setCpUserInfo", {cpUserInfo});
    Pay(buyInfo, std::move(callback));
}

void XiaoMiSDKAndroid::OnAmountPay(int amount, const std::string& cpOrderId, const std::string& cpUserInfo,
                                   std::shared_ptr<Xiaomi::GameSDK::IMiSDKPayCallback> callback) {
    if (!sdk) return;
    auto buyInfo = JavaBridge::Current().New(kMiBuyInfoClass);
    buyInfo->Call("setAmount", {std::int32_t{amount}});
    buyInfo->Call("setCpOrderId", {cpOrderId});
    buyInfo->Call("setCpUserInfo", {cpUserInfo});
    Pay(buyInfo, std::move(callback));
}

void XiaoMiSDKAndroid::OnAppExit(std::shared_ptr<Xiaomi::GameSDK::IMiSDKExitCallback> callback) {
    if (!sdk) return;
    auto proxy = JavaBridge::Current().NewProxy(
        kMiExitListener, [callback](const std::string& method, const JavaArgs& args) -> JavaValue {
            // The code is passed on unchanged; XiaoMiModule's exit listener quits only on 10001.
            if (method == "onExit" && callback) callback->OnExit(CodeArg(args));
            return {};
        });
    sdk->Call("miAppExit", {activity, std::shared_ptr<JavaObject>(proxy)});
}

}  // namespace Quon::Kesh
