#include "platform/bridge/XiaoMiGameCenterStandIn.h"

#include "platform/bridge/BridgeDispatcher.h"
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/DesktopUser.h"
#include "platform/bridge/JavaBridge.h"

namespace engine::bridge {
namespace {

void CallListener(const std::shared_ptr<JavaObject>& listener, const char* method, JavaArgs args) {
    listener->Call(method, args);
}

}  // namespace

XiaoMiGameCenterStandIn::XiaoMiGameCenterStandIn(std::weak_ptr<JavaCallLog> log) : log_(std::move(log)) {
    // The class must exist before the activity object built from it. Nothing reaches the bridge
    // until RegisterWith.
    activityClass_ = std::make_shared<JavaClass>(kActivityClass);
    activity_ = std::make_shared<JavaObject>(activityClass_, log_);
    accountClass_ = std::make_shared<JavaClass>(kMiAccountInfoClass);
    platformClass_ = std::make_shared<JavaClass>(kMiPlatformClass);
}

void XiaoMiGameCenterStandIn::RegisterWith(JavaBridge& bridge) {
    auto player = std::make_shared<JavaClass>(kPlayerClass);
    // The same object that Activity() returns, so a test can compare it with what the app read
    // from this field.
    player->StaticField("currentActivity", activity_);
    bridge.Register(player);
    bridge.Register(activityClass_);
    bridge.Register(accountClass_);

    auto buyInfo = std::make_shared<JavaClass>(kMiBuyInfoClass);
    // Keeps the buy info constructed last; a later one replaces it. shared_from_this requires that
    // a shared_ptr already owns the object when this handler runs.
    buyInfo->Construct([this](JavaObject& self, const JavaArgs&) { buyInfo_ = self.shared_from_this(); });
    // Makes one handler per field, with isText choosing between TextArg and IntArg:
    // setter("count", false) stores argument 0 as an integer under "count". The field name is
    // captured as a bare pointer, so it must outlive the handler, as a string literal does.
    const auto setter = [](const char* field, bool isText) {
        return [field, isText](JavaObject& self, const JavaArgs& args) -> JavaValue {
            if (isText) {
                self.Set(field, TextArg(args, 0));
            } else {
                self.Set(field, IntArg(args, 0));
            }
            return {};
        };
    };
    buyInfo->Method("setProductCode", setter("productCode", true));
    buyInfo->Method("setCpOrderId", setter("cpOrderId", true));
    buyInfo->Method("setCpUserInfo", setter("cpUserInfo", true));
    buyInfo->Method("setCount", setter("count", false));
    buyInfo->Method("setAmount", setter("amount", false));
    bridge.Register(buyInfo);

    platformClass_->Static("getInstance", [this](const JavaArgs&) -> JavaValue { return Sdk(); });
    platformClass_->Method("onUserAgreed", [this](JavaObject&, const JavaArgs& args) -> JavaValue {
        ObjectArg(args, 0);
        ++userAgreed_;
        return {};
    });
    platformClass_->Method("miLogin", [this](JavaObject&, const JavaArgs& args) -> JavaValue {
        ObjectArg(args, 0);
        loginListener_ = ObjectArg(args, 1);
        // Posting lets miLogin return before its listener is called. FinishLogin reads
        // loginListener_ when the posted call runs, not when it is posted; a null listener gets no
        // post.
        if (autoAnswer_ && loginListener_) BridgeDispatcher::Current().Post([this] { FinishLogin(0); });
        return {};
    });
    platformClass_->Method("miUniPay", [this](JavaObject&, const JavaArgs& args) -> JavaValue {
        ObjectArg(args, 0);
        ObjectArg(args, 1);
        payListener_ = ObjectArg(args, 2);
        if (autoAnswer_ && payListener_) BridgeDispatcher::Current().Post([this] { FinishPay(0); });
        // This return value is 0 whatever the payment's outcome, which arrives later through
        // finishPayProcess.
        return std::int32_t{0};
    });
    // An exit dialog waits for the player: no automatic answer.
    platformClass_->Method("miAppExit", [this](JavaObject&, const JavaArgs& args) -> JavaValue {
        ObjectArg(args, 0);
        exitListener_ = ObjectArg(args, 1);
        return {};
    });
    bridge.Register(platformClass_);
}

// Only code 0 carries an account; another code passes an empty value in its place. The listener is
// kept afterwards, so a test can call this again without a new miLogin.
bool XiaoMiGameCenterStandIn::FinishLogin(int code) {
    if (!loginListener_) return false;
    JavaValue account = code == 0 ? JavaValue(MakeAccount()) : JavaValue();
    CallListener(loginListener_, "finishLoginProcess", {std::int32_t{code}, account});
    return true;
}

bool XiaoMiGameCenterStandIn::FinishPay(int code) {
    if (!payListener_) return false;
    CallListener(payListener_, "finishPayProcess", {std::int32_t{code}});
    return true;
}

bool XiaoMiGameCenterStandIn::Exit(int code) {
    if (!exitListener_) return false;
    CallListener(exitListener_, "onExit", {std::int32_t{code}});
    return true;
}

std::shared_ptr<JavaObject> XiaoMiGameCenterStandIn::MakeAccount() {
    auto account = std::make_shared<JavaObject>(accountClass_, log_);
    account->Set("uid", kDesktopUid);
    account->Set("sessionId", "desk-session-" + DesktopUserName());
    account->Set("nikename", DesktopUserName());
    return account;
}

std::shared_ptr<JavaObject> XiaoMiGameCenterStandIn::Sdk() {
    // Created on the first getInstance and kept, so later calls return the same object.
    if (!sdk_) sdk_ = std::make_shared<JavaObject>(platformClass_, log_);
    return sdk_;
}

}  // namespace engine::bridge
