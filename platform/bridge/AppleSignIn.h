#pragma once
// The native Apple sign-in plug-in. It exists only on Apple platforms
// (DeviceInfo::IsApple, the setting "/device/platform" = "ios", which is also
// the test seam); elsewhere availability is answered at once as "not
// available" and sign-in requests are ignored. On an Apple platform the
// plug-in answers the IOSLoginModule object's IOSLoginCallBack at the next
// frame, with a desktop identity derived from the user's name.

#include "platform/bridge/BridgeCallback.h"

#include <optional>
#include <string>

namespace engine::bridge {

class AppleSignIn {
public:
    static constexpr const char* kNotAvailableText = "当前设备不是IOS";

    static bool Available();

    // Not an Apple platform: the "iosLoginEnableResultCallback" record with
    // result false and kNotAvailableText, for the caller to raise before it
    // returns. Apple: nullopt; the plug-in answers through the callback.
    static std::optional<BridgeCallback> RequestAvailability();
    // Apple: answers "iosLoginResultCallback" with {"userId", "strNickName"} in msg.
    static void SignIn();

    static std::string DesktopUserId();
};

}  // namespace engine::bridge
