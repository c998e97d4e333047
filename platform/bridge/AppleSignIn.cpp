/*
 * Answers sign-in requests with an identity built from the desktop user's name. A refusal is
 * returned directly, while success goes through SendCallback to the sign-in object.
 */
#include "platform/bridge/AppleSignIn.h"

#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/DesktopUser.h"
#include "platform/services/DeviceInfo.h"

#include <nlohmann/json.hpp>

namespace engine::bridge {

bool AppleSignIn::Available() { return DeviceInfo::IsApple(); }

std::optional<BridgeCallback> AppleSignIn::RequestAvailability() {
    if (!Available()) return BridgeCallback{"iosLoginEnableResultCallback", false, kNotAvailableText};
    SendCallback(kAppleSignInObject, kAppleSignInCallback, {"iosLoginEnableResultCallback", true, ""});
    return std::nullopt;
}

void AppleSignIn::SignIn() {
    if (!Available()) return;
    nlohmann::ordered_json msg;
    msg["userId"] = DesktopUserId();
    msg["strNickName"] = DesktopUserName();
    // The msg field is itself JSON text inside the callback's JSON, so the receiver has to parse
    // twice.
    SendCallback(kAppleSignInObject, kAppleSignInCallback, {"iosLoginResultCallback", true, msg.dump()});
}

// The same user name gives the same id: "ann" becomes "apple-desk-ann".
std::string AppleSignIn::DesktopUserId() { return "apple-desk-" + DesktopUserName(); }

}  // namespace engine::bridge
