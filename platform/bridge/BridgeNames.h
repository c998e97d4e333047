#pragma once
// Names both sides of the phone bridge must agree on: the scene objects that
// receive native callbacks, their methods, and the Java classes called.

namespace engine::bridge {

// Scene objects carrying the bridge components (the login scene places them).
inline constexpr const char* kWeChatObject = "WeChatModule";
inline constexpr const char* kAppleSignInObject = "IOSLoginModule";
inline constexpr const char* kOppoObject = "OppoModule";
inline constexpr const char* kVivoObject = "VivoModule";
inline constexpr const char* kXiaoMiObject = "XiaoMiModule";

// Callback methods on those objects.
inline constexpr const char* kWeChatCallback = "wxCallback";
inline constexpr const char* kAppleSignInCallback = "IOSLoginCallBack";
inline constexpr const char* kOppoCallback = "oppoCallback";
inline constexpr const char* kVivoCallback = "vivoCallback";
inline constexpr const char* kXiaoMiCallback = "XiaoMiCallback";

// Java classes.
inline constexpr const char* kJavaString = "java.lang.String";
inline constexpr const char* kWeChatClass = "com.quon.kesh.WeChatModule";
inline constexpr const char* kOppoClass = "com.nearme.onlinesdk.demo.OppoModule";
inline constexpr const char* kVivoClass = "com.example.paydemo.VivoModule";
inline constexpr const char* kXiaoMiClass = "com.quon.kesh.xiaomi.XiaoMiModule";
// The engine's Android player class; its static "currentActivity" is the activity.
inline constexpr const char* kPlayerClass = "com.quon.kesh.engine.KeshPlayer";
inline constexpr const char* kActivityClass = "android.app.Activity";
inline constexpr const char* kMiPlatformClass = "com.xiaomi.gamecenter.sdk.MiCommplatform";
inline constexpr const char* kMiBuyInfoClass = "com.xiaomi.gamecenter.sdk.entry.MiBuyInfo";
inline constexpr const char* kMiAccountInfoClass = "com.xiaomi.gamecenter.sdk.entry.MiAccountInfo";
inline constexpr const char* kMiLoginListener = "com.xiaomi.gamecenter.sdk.OnLoginProcessListener";
inline constexpr const char* kMiPayListener = "com.xiaomi.gamecenter.sdk.OnPayProcessListener";
// The SDK spells it so.
inline constexpr const char* kMiExitListener = "com.xiaomi.gamecenter.sdk.OnExitListner";

}  // namespace engine::bridge
