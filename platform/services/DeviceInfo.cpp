/*
 * Answers from settings looked up anew on each call, keeping nothing here; both platform checks
 * rest on CurrentPlatform.
 */
#include "platform/services/DeviceInfo.h"

#include "platform/core/World.h"
#include "platform/services/Settings.h"

#include <algorithm>
#include <cctype>

namespace engine::DeviceInfo {

std::string Model() { return Settings::String("/device/model", "desktop"); }

Platform CurrentPlatform() {
    std::string name = Settings::String("/device/platform", "android");
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name == "ios" ? Platform::Ios : Platform::Android;
}

bool IsApple() { return CurrentPlatform() == Platform::Ios; }

bool IsAndroid() { return CurrentPlatform() == Platform::Android; }

// Without a current world the test stops at HasCurrent and gives false, so it may be asked at any
// time.
bool BackPressed() { return World::HasCurrent() && World::Current().GetInput().BackPressed(); }

}  // namespace engine::DeviceInfo
