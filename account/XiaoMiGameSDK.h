#pragma once
// The Xiaomi game-center SDK's listener interfaces: the three that the
// SDK layer calls back, and the account a login reports.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine::bridge {
class JavaObject;
}

namespace Xiaomi::GameSDK {

struct MiAccountInfo {
    std::int64_t uid = 0;
    std::string sessionId;
    std::string nikename;  // the SDK spells it so

    // Nothing for no object; else its fields "uid", "sessionId" and "nikename".
    static std::optional<MiAccountInfo> parse(const std::shared_ptr<engine::bridge::JavaObject>& parms);
};

class IMiSDKLoginCallback {
public:
    virtual ~IMiSDKLoginCallback() = default;
    virtual void FinishLoginProcess(int code, const std::optional<MiAccountInfo>& account) = 0;
};

class IMiSDKPayCallback {
public:
    virtual ~IMiSDKPayCallback() = default;
    virtual void FinishPayProcess(int code) = 0;
};

class IMiSDKExitCallback {
public:
    virtual ~IMiSDKExitCallback() = default;
    virtual void OnExit(int code) = 0;
};

}  // namespace Xiaomi::GameSDK
