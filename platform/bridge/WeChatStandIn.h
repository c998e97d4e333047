#pragma once
// "com.quon.kesh.WeChatModule" as an installed WeChat would answer on the
// desktop: isInstallWx from "/wechat/installed"; loginWx answers the
// WeChatModule object's wxCallback at the next frame with the login code of
// "/wechat/login_code" (default "desk-" + the desktop user); shares answer
// with "/wechat/share_result" (0 is success, anything else a failure code).

#include "platform/bridge/JavaClass.h"

#include <memory>
#include <string>

namespace engine::bridge {

std::shared_ptr<JavaClass> MakeWeChatStandIn();
// The OAuth code the desktop login hands out.
std::string DesktopWeChatLoginCode();

}  // namespace engine::bridge
