/*
 * Runs WeChat login and sharing between the Java SDK, WeChat's web API and the event channels. A
 * login request opens WeChat through Java; the code that comes back through wxCallback is
 * exchanged for a token reply, which is checked, kept in memory and raised as an event. Text, link
 * and local image shares go straight to Java, while an image given by address is downloaded and
 * checked first. The app id, secret, installWx and token reply are shared by the whole process, so
 * InitWx must run before a login or share. Only the first component subscribes to the channels.
 */
#include "account/WeChatModule.h"

#include "account/BridgeRecord.h"
#include "account/Events.h"
#include "account/WxWebRequest.h"
#include "foundation/Channel.h"
#include "foundation/Debug.h"
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/Picture.h"
#include "platform/services/Prefs.h"
#include "platform/services/RedactForLog.h"
#include "platform/services/Settings.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace Quon::Kesh {
namespace {

using engine::bridge::JavaBridge;
using engine::bridge::kWeChatClass;

// Holds the last accepted reply as raw JSON for the whole process. It is a function-local static,
// so it exists from its first use and outlives any component.
std::string& TokenReply() {
    static std::string reply;
    return reply;
}

// A missing or null key counts as read and leaves out unchanged, because WeChat sends different
// fields on success and on failure. Only a value of the wrong type fails: {"openid":5} makes the
// whole record unreadable.
bool ReadText(const nlohmann::json& j, const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool ReadInt(const nlohmann::json& j, const char* key, int& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    // A number past the int range (errcode 2^32) fails the record, never wraps to 0.
    return engine::json::ReadWhole(*it, out);
}

// Texts cross the bridge as Java string objects, share types as ints.
engine::bridge::JavaValue JavaText(const std::string& text) { return JavaBridge::Current().NewString(text); }
engine::bridge::JavaValue JavaType(WeChatModule::ShareType type) { return static_cast<std::int32_t>(type); }

// Uses the same record as the native share callback, so listeners handle a failed download and an
// answer from WeChat in one way.
void RaiseShareResult(bool result, const std::string& msg) {
    Events::WXSDK::WXShareCallBackEvent.Emit(WeChatModule::wxCallbackStruct{"wxShareResultCallback", result, msg});
}

// Error texts of failed requests may quote the address, which carries the secret.
std::string Safe(const std::string& text) { return engine::RedactForLog(text); }

}  // namespace

// ---------------------------------------------------------------- records

bool WeChatModule::AccessTokenRes::Read(const std::string& text, AccessTokenRes& out) {
    const auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) return false;
    const nlohmann::json& j = *parsed;
    // Fields are gathered in a local record and moved to out only when all of them could be read,
    // so a failed read leaves the caller's record untouched.
    AccessTokenRes r;
    const bool ok = ReadText(j, "access_token", r.access_token) && ReadInt(j, "expires_in", r.expires_in) &&
                    ReadText(j, "refresh_token", r.refresh_token) && ReadText(j, "openid", r.openid) &&
                    ReadText(j, "scope", r.scope) && ReadText(j, "unionid", r.unionid) &&
                    ReadInt(j, "errcode", r.errcode) && ReadText(j, "errmsg", r.errmsg);
    if (ok) out = std::move(r);
    return ok;
}

bool WeChatModule::AccessTokenRes::Succeeded() const {
    // An errmsg with any text means failure even when errcode is 0, and both ids must be present.
    // A reply such as {"errcode":7,"errmsg":"bad code"} reads well as a record but fails here.
    return errcode == 0 && errmsg.empty() && !unionid.empty() && !openid.empty();
}

// ---------------------------------------------------------------- Java calls

bool WeChatModule::Android::IsInstallWx() {
    return JavaBridge::Current().CallStatic<bool>(kWeChatClass, "isInstallWx");
}

void WeChatModule::Android::InitWx() {
    // Keeps the answer in installWx, which the other calls go by.
    if (!WeChatModule::IsInstallWx()) return;
    JavaBridge::Current().CallStatic(kWeChatClass, "initWx", {JavaText(appId), JavaText(appSecret)});
}

void WeChatModule::Android::LoginWx() {
    // installWx is the last answer of IsInstallWx. After ResetProcessState it is false, so login
    // and the three shares below return without a Java call until WeChat has been found again.
    if (!installWx) return;
    JavaBridge::Current().CallStatic(kWeChatClass, "loginWx");
}

void WeChatModule::Android::ShareImageWx(const std::string& imgPath, ShareType type) {
    if (!installWx) return;
    JavaBridge::Current().CallStatic(kWeChatClass, "shareImageWx", {JavaText(imgPath), JavaType(type)});
}

void WeChatModule::Android::ShareTextWx(const std::string& text, ShareType type) {
    if (!installWx) return;
    JavaBridge::Current().CallStatic(kWeChatClass, "shareTextWx", {JavaText(text), JavaType(type)});
}

void WeChatModule::Android::ShareUrlWx(const std::string& url, const std::string& title, const std::string& desc,
                                       ShareType type) {
    if (!installWx) return;
    JavaBridge::Current().CallStatic(kWeChatClass, "shareUrlWx",
                                     {JavaText(url), JavaText(title), JavaText(desc), JavaType(type)});
}

// ---------------------------------------------------------------- static operations

std::string WeChatModule::WxAccessUrl() { return WxWebRequest::ApiUrl("/sns/oauth2/access_token"); }
std::string WeChatModule::WxRefreshUrl() { return WxWebRequest::ApiUrl("/sns/oauth2/refresh_token"); }
// Returns a reference to the stored text itself, so its content changes with the next accepted
// reply, a failed refresh or a reset.
const std::string& WeChatModule::LastTokenReply() { return TokenReply(); }

bool WeChatModule::IsInstallWx() {
    installWx = Android::IsInstallWx();
    return installWx;
}

void WeChatModule::ShareUrlWx(const std::string& url, const std::string& title, const std::string& desc,
                              ShareType type) {
    Android::ShareUrlWx(url, title, desc, type);
}

void WeChatModule::ShareTextWx(const std::string& text, ShareType type) { Android::ShareTextWx(text, type); }
void WeChatModule::ShareImageWx(const std::string& imgPath, ShareType type) { Android::ShareImageWx(imgPath, type); }

void WeChatModule::ShareUrlImageWx(const std::string& url, ShareType type) {
    // The download needs a component to run its routine, which a static method lacks; the event
    // hands the job to the kept instance.
    Events::WXSDK::ShareUrlImageWxEvent.Emit(url, type);
}

void WeChatModule::LoginWx() { Android::LoginWx(); }

WeChatModule::ShareType WeChatModule::GetShareType(const std::string& type) {
    // The match is exact and case-sensitive: "moments" or an empty text gives Friend.
    return type == "Moments" ? ShareType::Moments : ShareType::Friend;
}

void WeChatModule::InitWx(const std::string& id, const std::string& secret, const std::string& link) {
    if (id.empty() || secret.empty()) {
        Debug::Log("微信SDK 初始化异常!~ 请把相应的参数填入预制体属性中!~");
        return;
    }
    // The statics must be set before Android::InitWx, which reads the id and secret from them.
    // They stay set even when WeChat is not installed. The link is stored but not passed to Java.
    appId = id;
    appSecret = secret;
    universalLink = link;
    Android::InitWx();
}

void WeChatModule::ResetProcessState() {
    appId.clear();
    appSecret.clear();
    universalLink.clear();
    installWx = false;
    TokenReply().clear();
    // Clearing the reference lets the next component that wakes become the kept one.
    wechatmodule = nullptr;
}

// ---------------------------------------------------------------- lifecycle

void WeChatModule::Load(const nlohmann::json& fields) {
    // A scene record without the key keeps the current link.
    u_link = fields.value("u_link", u_link);
}

void WeChatModule::Save(nlohmann::json& fields) const { fields["u_link"] = u_link; }

void WeChatModule::Awake() {
    if (wechatmodule.Alive()) {
        // Off at once, so that native callbacks by name find the kept one.
        GetNode().SetActive(false);
        GetWorld().Destroy(GetNode());
        return;
    }
    // Marks the instance that subscribes below. Start and OnDestroy test it, so a discarded copy
    // neither initialises the SDK nor removes listeners.
    kept_ = true;
    wechatmodule = this;
    // Every build takes its WeChat app id and secret from the settings.
    app_Id = engine::Settings::String("/wechat/app_id");
    app_Secret = engine::Settings::String("/wechat/app_secret");
    AnswerMessage(engine::bridge::kWeChatCallback, [this](const std::string& data) { wxCallback(data); });
    Events::WXSDK::WXLoginEvent.On(this, &WeChatModule::login);
    Events::WXSDK::ShareUrlImageWxEvent.On(this, &WeChatModule::ShareUrlImageWxDeal);
}

void WeChatModule::Start() {
    if (!kept_) return;
    // Kept from here, not from Awake: a scene load skips enabling roots that
    // became persistent while it woke them.
    GetWorld().MakePersistent(GetNode().Root());
    // The link is required here, although InitWx itself accepts an empty one.
    if (app_Id.empty() || app_Secret.empty() || u_link.empty()) {
        engine::Log::Error("微信登陆 初始化异常!~ 请把相应的参数填入预制体属性中!~");
        return;
    }
    InitWx(app_Id, app_Secret, u_link);
}

void WeChatModule::OnDestroy() {
    if (!kept_) return;
    Events::WXSDK::WXLoginEvent.Off(this, &WeChatModule::login);
    Events::WXSDK::ShareUrlImageWxEvent.Off(this, &WeChatModule::ShareUrlImageWxDeal);
}

// ---------------------------------------------------------------- login

void WeChatModule::login() {
    // An exception from the Java call ends in the log here instead of passing on to whoever raised
    // the login event.
    try {
        Android::LoginWx();
    } catch (const std::exception& e) {
        Debug::Log(std::string("wx loginWx err!") + e.what());
    }
}

// Unreadable data and unknown FuncName values are dropped. For a login, msg carries the code to
// exchange: result true with msg "abc" starts GetAccessToken("abc"). A share record is passed on
// whether it succeeded or not.
void WeChatModule::wxCallback(const std::string& data) {
    const auto record = ReadBridgeRecord<wxCallbackStruct>(data);
    if (!record) return;
    if (record->FuncName == "wxLoginResultCallback") {
        // A refused login leaves the page as it is.
        if (record->result) StartRoutine(GetAccessToken(record->msg));
    } else if (record->FuncName == "wxShareResultCallback") {
        Events::WXSDK::WXShareCallBackEvent.Emit(*record);
    }
}

bool WeChatModule::DealTokenReply(const std::string& body) {
    // The size test comes first because front() must not be called on an empty string. This is
    // only a quick filter: "[1]" passes it and is then refused by Read, which accepts objects
    // only.
    if (body.size() <= 1 || (body.front() != '{' && body.front() != '[')) {
        Debug::Log("Data is no json");
        return false;
    }
    AccessTokenRes res;
    if (!AccessTokenRes::Read(body, res)) {
        Debug::Log("webRequest.downloadHandler.text is err");
        return false;
    }
    if (!res.Succeeded()) {
        Debug::Log(fmt::format("res.errcode ={}", res.errcode));
        Debug::Log("res.errmsg =" + res.errmsg);
        return false;
    }
    // Stored before the event is raised, so a listener that asks for LastTokenReply gets this
    // reply.
    TokenReply() = body;
    // Earlier versions kept the reply in the preference file in the clear.
    if (engine::Prefs::Has(SaveKey)) engine::Prefs::Delete(SaveKey);
    Events::WXSDK::WXLoginCallBackEvent.Emit(res);
    return true;
}

// The code is taken by value because the routine outlives the wxCallback call that started it; a
// reference would dangle after the wait.
engine::Routine WeChatModule::GetAccessToken(std::string code) {
    engine::HttpForm query;
    query.Add("appid", appId).Add("secret", appSecret).Add("code", code).Add("grant_type", "authorization_code");
    auto op = WxWebRequest::Get(WxAccessUrl(), query);
    engine::Until replied = WxWebRequest::Wait(op);
    co_await replied;
    // The player asked to log in: a failure is told, not only logged.
    if (!op->Succeeded()) {
        Debug::Log(Safe(op->Error()));
        Events::WXSDK::WXLoginFailEvent.Emit();
        co_return;
    }
    // DealTokenReply raises the success event itself, so a finished request ends in either that
    // event or the failure event.
    if (!DealTokenReply(op->Body())) Events::WXSDK::WXLoginFailEvent.Emit();
}

void WeChatModule::StartRefreshToken() { StartRoutine(GetRefreshToken(TokenReply())); }

engine::Routine WeChatModule::GetRefreshToken(std::string token) {
    AccessTokenRes stored;
    // The stored text is parsed again to get its refresh token. With nothing stored, the routine
    // ends here without a request.
    if (!AccessTokenRes::Read(token, stored)) {
        Debug::Log("webRequest.downloadHandler.text is err");
        co_return;
    }
    engine::HttpForm query;
    query.Add("appid", appId).Add("grant_type", "refresh_token").Add("refresh_token", stored.refresh_token);
    auto op = WxWebRequest::Get(WxRefreshUrl(), query);
    engine::Until replied = WxWebRequest::Wait(op);
    co_await replied;
    // A failed request says nothing about the token, so the stored reply is kept and a later
    // refresh can use it.
    if (!op->Succeeded()) {
        Debug::Log(Safe(op->Error()));
        co_return;
    }
    if (!DealTokenReply(op->Body())) {
        // An answer that was turned down makes the stored reply useless for another refresh, so it
        // is dropped before WeChat is opened for a new login.
        TokenReply().clear();
        LoginWx();
    }
}

// ---------------------------------------------------------------- picture share

void WeChatModule::ShareUrlImageWxDeal(std::string url, ShareType type) {
    StartRoutine(GetShareImage(std::move(url), "shareImageWx.png", type));
}

engine::Routine WeChatModule::GetShareImage(std::string url, std::string name, ShareType type) {
    namespace fs = std::filesystem;
    // The download goes to a temporary file, temp_shareImageWx.png for shareImageWx.png, so a
    // broken transfer does not touch the picture of an earlier share.
    const auto temp = engine::Files::DataPath("temp_" + name);
    const auto target = engine::Files::DataPath(name);
    if (!temp || !target) {
        RaiseShareResult(false, "Download is fail");
        co_return;
    }
    auto op = WxWebRequest::Download(url, temp->string());
    engine::Until replied = WxWebRequest::Wait(op);
    co_await replied;
    std::error_code ec;
    if (!op->Succeeded()) {
        engine::Log::Info(Safe(op->Error()));
        fs::remove(*temp, ec);
        RaiseShareResult(false, op->Error());
        co_return;
    }
    // The target name is the same for each share, so an earlier picture has to be overwritten.
    fs::copy_file(*temp, *target, fs::copy_options::overwrite_existing, ec);
    // Removal gets its own error code: a successful remove would clear ec and hide a failed copy
    // from the test below.
    std::error_code removeError;
    fs::remove(*temp, removeError);
    if (ec) {
        engine::Log::Info("Download is fail" + ec.message());
        RaiseShareResult(false, ec.message());
        co_return;
    }
    // A decode failure, or WeChat's 8 x 8 placeholder, is no picture.
    const auto picture = engine::Picture::Load(target->string());
    if (picture) engine::Log::Info(fmt::format("{}===={}", picture->Width(), picture->Height()));
    // Both sides must be 8 for a picture to be refused; one of 8 x 20 is shared.
    if (picture && !(picture->Width() == 8 && picture->Height() == 8)) {
        engine::Log::Info("即将分享到微信");
        // No result is raised on this path; the outcome is left to WeChat's own share callback.
        ShareImageWx(target->string(), type);
        co_return;
    }
    engine::Log::Error("下载的不是图片文件!");
    RaiseShareResult(false, "下载的不是图片文件!");
}

}  // namespace Quon::Kesh
