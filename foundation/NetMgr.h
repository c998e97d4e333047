#pragma once
// The reply policy the hall, the reward popup and the match-3 game apply
// before they read a reply's data: only code 1 lets the caller go on. A
// refusal (0) shows its message as a toast; a network failure (-200), an
// expired login (-1) or any other code opens one alert whose button logs
// the player out and goes back to "Login".

#include "foundation/Fail_And_Success.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Node;
}

class NetMgr {
public:
    class CallBack {
    public:
        // The checker's alert is on screen. Also false once that alert has
        // gone with its scene or been closed, so later failures are told.
        static inline bool IsTips = false;

        // A reply text that is not a JSON object with a numeric code is a
        // failure: logged, nothing shown, false.
        static bool IsNoError(const std::string& data);
        static bool IsNoError(const Hall_Net::Fail_And_Success& res);
        static bool IsHaveError(const Hall_Net::Fail_And_Success& res);

        static inline const std::string kTitle = "错误";
        static inline const std::string kNetworkText = "网络异常,请重新登入";
        static inline const std::string kLoginText = "登入失效,请重新登入";
        static inline const std::string kLoginScene = "Login";

        // Back to a fresh start (tests).
        static void ResetProcessState();

    private:
        static void OpenAlert(const std::string& text);
        static void Confirm();
        static bool AlertShown();
        static inline engine::Ref<engine::Node> alert_;
    };
};
