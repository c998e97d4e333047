#pragma once
// The reply policy the hall, the reward popup and the match-3 game apply
// before they read a reply's data: only code 1 lets the caller go on. A
// refusal (0) shows its message as a toast; a network failure (-200), an
// expired login (-1) or any other code opens one alert whose button logs
// the player out and goes back to "Login".

#include "foundation/Fail_And_Success.h"
#include "platform/core/Json.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <optional>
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
        // For a reply the caller has read already (Read below), so the text
        // is parsed once where the caller goes on to its data.
        static bool IsNoError(const Hall_Net::Fail_And_Success& res);
        static bool IsHaveError(const Hall_Net::Fail_And_Success& res);

        // The reply text as record `T` (a Reply<...> or the envelope alone);
        // nullopt, logged, when it is not a JSON object with a numeric code.
        template <typename T>
        static std::optional<T> Read(const std::string& data) {
            const auto parsed = ParseEnvelope(data);
            if (!parsed) return std::nullopt;
            T record{};
            record.ReadJson(*parsed);
            return record;
        }

        static inline const std::string kTitle = "错误";
        static inline const std::string kNetworkText = "网络异常,请重新登入";
        static inline const std::string kLoginText = "登入失效,请重新登入";
        static inline const std::string kLoginScene = "Login";

        // Back to a fresh start (tests, through engine::ProcessState::ResetAll).
        static void ResetProcessState();
        static inline const engine::ProcessState::Registration processState_{"NetMgr::CallBack", &ResetProcessState};

    private:
        static std::optional<engine::json::Json> ParseEnvelope(const std::string& data);
        static void OpenAlert(const std::string& text);
        static void Confirm();
        static bool AlertShown();
        static inline engine::Ref<engine::Node> alert_;
    };
};
