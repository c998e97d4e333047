/*
 * Turns a server reply into a go or no-go for the caller and tells the player about failures. A
 * reply text passes through ParseEnvelope into a record, and the record's code then picks a toast,
 * an alert or nothing. IsTips and alert_ are the shared state: OpenAlert sets both, AlertShown
 * looks at the node behind them, and Confirm clears the flag before it leaves for the login scene.
 */
#include "foundation/NetMgr.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Net.h"
#include "foundation/common_alertTip.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace {

constexpr int kSuccess = 1;
constexpr int kRefused = 0;
constexpr int kLoginExpired = -1;
constexpr int kNetworkFailure = -200;

}  // namespace

std::optional<engine::json::Json> NetMgr::CallBack::ParseEnvelope(const std::string& data) {
    auto parsed = engine::json::Parse(data);
    if (!parsed || !parsed->is_object()) {
        // The text itself stays out of the log: a reply may carry a token.
        engine::Log::Errorf("reply is not a JSON object ({} bytes)", data.size());
        return std::nullopt;
    }
    // Only a probe that the envelope has a code: the value is dropped here and read again by the
    // record's own ReadJson.
    int code = 0;
    if (!engine::json::Field(*parsed, "code", code)) {
        engine::Log::Errorf("reply without a numeric code ({} bytes)", data.size());
        return std::nullopt;
    }
    return parsed;
}

void NetMgr::CallBack::LogOutOfRange(size_t bytes) {
    engine::Log::Errorf("reply with a number past its field's range ({} bytes)", bytes);
}

bool NetMgr::CallBack::IsNoError(const std::string& data) {
    const auto res = Read<Hall_Net::Fail_And_Success>(data);
    return res && IsHaveError(*res);
}

bool NetMgr::CallBack::IsNoError(const Hall_Net::Fail_And_Success& res) { return IsHaveError(res); }

// Returns true for code 1 alone. Of two expired logins (-1) in a row, the first opens the alert
// with kLoginText and the second only replaces its text with res.msg; a -200 that arrives while
// the alert is up changes nothing on screen.
bool NetMgr::CallBack::IsHaveError(const Hall_Net::Fail_And_Success& res) {
    // A flag whose alert is gone (scene change, closed, never shown for want
    // of a host) would silence every later failure.
    if (IsTips && !AlertShown()) IsTips = false;

    if (res.code == kSuccess) return true;
    if (res.code == kRefused) {
        AnimationMgr::ToastTip(nullptr, res.msg);
        return false;
    }
    if (!IsTips) {
        OpenAlert(res.code == kNetworkFailure ? kNetworkText : kLoginText);
        return false;
    }
    if (res.code == kLoginExpired) {
        if (engine::Node* node = alert_.TryGet()) {
            if (auto* tip = node->GetComponent<common_alertTip>()) tip->SetTip(res.msg);
        }
    }
    return false;
}

void NetMgr::CallBack::OpenRetry(std::function<void()> retry) {
    if (IsTips && AlertShown()) return;
    AnimationMgr::OpenTip(nullptr, true, false, kRetryTitle, kRetryText, std::move(retry), nullptr);
}

bool NetMgr::CallBack::AlertShown() {
    const engine::Node* node = alert_.TryGet();
    return node && !node->IsDestroying() && node->ActiveInHierarchy();
}

// The lookup has to follow OpenTip, which makes the node. Without a host alert_ stays empty, and
// the next IsHaveError then clears IsTips.
void NetMgr::CallBack::OpenAlert(const std::string& text) {
    IsTips = true;
    AnimationMgr::OpenTip(nullptr, true, true, kTitle, text, &CallBack::Confirm, nullptr);
    engine::Node* host = AnimationMgr::FindHost(nullptr);
    alert_ = engine::Ref<engine::Node>(host ? host->Find("Alert") : nullptr);
}

void NetMgr::CallBack::Confirm() {
    IsTips = false;
    Quon::Kesh::Net::Public::Logout();
    engine::World::Current().LoadScene(kLoginScene);
}

void NetMgr::CallBack::ResetProcessState() {
    IsTips = false;
    alert_ = {};
}
