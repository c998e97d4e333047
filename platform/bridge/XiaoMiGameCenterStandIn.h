#pragma once
// The Xiaomi game-center SDK ("com.xiaomi.gamecenter.sdk.MiCommplatform",
// its buy info and account classes) and the engine player's activity. On the
// desktop a login or a payment succeeds at the next frame, as for a player
// who confirms; SetAutoAnswer(false) leaves the answers to the test, which
// finishes the listeners the app handed over with FinishLogin / FinishPay /
// Exit.

#include "platform/bridge/JavaCallLog.h"
#include "platform/bridge/JavaObject.h"

#include <cstdint>
#include <memory>

namespace engine::bridge {

class JavaBridge;

class XiaoMiGameCenterStandIn {
public:
    explicit XiaoMiGameCenterStandIn(std::weak_ptr<JavaCallLog> log);

    void RegisterWith(JavaBridge& bridge);

    void SetAutoAnswer(bool on) { autoAnswer_ = on; }
    // Calls the listener handed to miLogin / miUniPay / miAppExit; false when none.
    bool FinishLogin(int code);
    bool FinishPay(int code);
    bool Exit(int code);

    int UserAgreedCount() const { return userAgreed_; }
    std::shared_ptr<JavaObject> LastBuyInfo() const { return buyInfo_; }
    std::shared_ptr<JavaObject> Activity() const { return activity_; }

    // The account a desktop login reports.
    static constexpr std::int64_t kDesktopUid = 1000001;

private:
    std::shared_ptr<JavaObject> MakeAccount();
    std::shared_ptr<JavaObject> Sdk();

    std::weak_ptr<JavaCallLog> log_;
    std::shared_ptr<JavaClass> activityClass_, platformClass_, accountClass_;
    std::shared_ptr<JavaObject> activity_, sdk_, buyInfo_;
    std::shared_ptr<JavaObject> loginListener_, payListener_, exitListener_;
    int userAgreed_ = 0;
    bool autoAnswer_ = true;
};

}  // namespace engine::bridge
