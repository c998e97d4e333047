#pragma once
// What the app may ask about the device: its model text, which phone
// platform this build stands for (settings "/device/model" and
// "/device/platform"), and the back key of this frame.

#include <string>

namespace engine::DeviceInfo {

enum class Platform { Android, Ios };

std::string Model();
// "ios" (any case) gives Ios, everything else Android, the shipped platform.
Platform CurrentPlatform();
bool IsApple();
bool IsAndroid();
// The back key (Escape on the desktop) went down in this frame.
bool BackPressed();

}  // namespace engine::DeviceInfo
