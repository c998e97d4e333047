/*
 * Builds a Java class whose static methods play WeChat's part on the desktop, driven by settings.
 * A login or share call returns true whatever its outcome; the outcome travels separately through
 * Answer and SendCallback, so the caller learns of success or failure only from the callback.
 * Installed() decides first whether a login or share can succeed.
 */
#include "platform/bridge/WeChatStandIn.h"

#include "platform/bridge/BridgeCallback.h"
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/DesktopUser.h"
#include "platform/core/Log.h"
#include "platform/services/Settings.h"

namespace engine::bridge {
namespace {

bool Installed() { return Settings::Bool("/wechat/installed", true); }

void Answer(const char* funcName, bool result, const std::string& msg) {
    SendCallback(kWeChatObject, kWeChatCallback, {funcName, result, msg});
}

// Common ending of the three share methods. The installed check comes first, so the configured
// result is not read without WeChat. For example, share_result 0 sends true with an empty message,
// and -2 sends false with "share failed: -2".
void AnswerShare() {
    if (!Installed()) {
        Answer("wxShareResultCallback", false, "WeChat is not installed");
        return;
    }
    const int code = Settings::Int("/wechat/share_result", 0);
    Answer("wxShareResultCallback", code == 0, code == 0 ? "" : "share failed: " + std::to_string(code));
}

}  // namespace

std::string DesktopWeChatLoginCode() {
    // An empty setting falls back to the derived code, so a login never answers with an empty one.
    const std::string configured = Settings::String("/wechat/login_code");
    return configured.empty() ? "desk-" + DesktopUserName() : configured;
}

std::shared_ptr<JavaClass> MakeWeChatStandIn() {
    auto cls = std::make_shared<JavaClass>(kWeChatClass);
    cls->Static("initWx", [](const JavaArgs& args) -> JavaValue {
        // The secret (argument 1) is checked for its type only, never logged.
        const std::string appId = TextArg(args, 0);
        TextArg(args, 1);
        Log::Infof("WeChat stand-in: started for app id {}", appId);
        return true;
    });
    cls->Static("isInstallWx", [](const JavaArgs&) -> JavaValue { return Installed(); });
    cls->Static("loginWx", [](const JavaArgs&) -> JavaValue {
        if (Installed()) {
            Answer("wxLoginResultCallback", true, DesktopWeChatLoginCode());
        } else {
            Answer("wxLoginResultCallback", false, "WeChat is not installed");
        }
        return true;
    });
    cls->Static("shareImageWx", [](const JavaArgs& args) -> JavaValue {
        TextArg(args, 0);
        IntArg(args, 1);
        AnswerShare();
        return true;
    });
    cls->Static("shareTextWx", [](const JavaArgs& args) -> JavaValue {
        TextArg(args, 0);
        IntArg(args, 1);
        AnswerShare();
        return true;
    });
    cls->Static("shareUrlWx", [](const JavaArgs& args) -> JavaValue {
        // Arguments 0 to 2 are read as text and argument 3 as an integer; none of the values
        // reaches the answer.
        for (size_t i = 0; i < 3; ++i) TextArg(args, i);
        IntArg(args, 3);
        AnswerShare();
        return true;
    });
    return cls;
}

}  // namespace engine::bridge
