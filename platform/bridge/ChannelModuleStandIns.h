#pragma once
// The channel store modules' Java classes (Oppo, Vivo, Xiaomi). The desktop
// has no store app to pay in, so they only check each call's arguments
// against the Java signature and answer true; tests inject the native
// results (oppoCallback, vivoCallback, XiaoMiCallback) themselves.

#include "platform/bridge/JavaClass.h"

#include <memory>

namespace engine::bridge {

std::shared_ptr<JavaClass> MakeOppoModuleStandIn();
std::shared_ptr<JavaClass> MakeVivoModuleStandIn();
std::shared_ptr<JavaClass> MakeXiaoMiModuleStandIn();

}  // namespace engine::bridge
