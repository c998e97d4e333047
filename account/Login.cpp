/*
 * Runs the login scene: it builds the pages from templates, checks the app version, then resumes a
 * stored session or waits for a WeChat, Apple or developer sign-in, and finally loads the Hall
 * scene. Control passes from reply to reply: the version check leads to autoLogin, and a resumed
 * session and a fresh login meet in isAdult, whose reply opens the real-name form or enters the
 * hall. The isok tick gates all three sign-in buttons. Network replies and taps hold an
 * engine::Ref to the Login and do nothing once it is gone. A reply that cannot be read is handled
 * like code -200, the network failure.
 */
#include "account/Login.h"

#include "account/BuildInfo.h"
#include "account/Events.h"
#include "account/LoginNotices.h"
#include "account/WxWebRequest.h"
#include "foundation/Channel.h"
#include "foundation/Common.h"
#include "foundation/DataCollect.h"
#include "foundation/Debug.h"
#include "foundation/Net.h"
#include "platform/assets/Resources.h"
#include "platform/core/Guard.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/DeviceBrowser.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/RedactForLog.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <nlohmann/json.hpp>

namespace Quon::Kesh {
namespace {

constexpr const char* kNeedAgreement = "请阅读协议后勾选确认!~";
constexpr const char* kNetworkTitle = "网络错误";
constexpr const char* kNetworkText = "网络错误导致异常,点击下方确认按钮重试!~";
// A toast has no button to point at.
constexpr const char* kLoginNetworkToast = "网络异常,登录失败,请稍后重试!~";
// Shared by the failure event and by a user-info request that goes wrong, so the player sees one
// message whichever stage failed.
constexpr const char* kWeChatFailToast = "微信登录失败,请稍后重试!~";

// ---- lenient readers: absent or null keeps the default, a wrong type fails

bool Text(const nlohmann::json& j, const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (it->is_string()) {
        out = it->get<std::string>();
        return true;
    }
    // Ids may come as numbers.
    if (it->is_number_integer()) {
        out = std::to_string(it->get<long long>());
        return true;
    }
    // Reached by floats, booleans, arrays and objects, such as 1.5 for an id. The record readers
    // then give up the whole record, while Envelope merely clears msg.
    return false;
}

// A number past the int range fails the reply rather than wrapping.
bool Int(const nlohmann::json& j, const char* key, int& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    return engine::json::ReadWhole(*it, out);
}

// Flags may come as JSON booleans or as whole numbers: 0 is false, any other integer is true. A
// string such as "1" is refused and fails the record being read.
bool Bool(const nlohmann::json& j, const char* key, bool& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (it->is_boolean()) {
        out = it->get<bool>();
        return true;
    }
    if (it->is_number_integer()) {
        out = *it != 0;
        return true;
    }
    return false;
}

// The envelope: an object with an integer code.
std::optional<nlohmann::json> Envelope(const std::string& text, int& code, std::string& msg) {
    auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    nlohmann::json& j = *parsed;
    const auto c = j.find("code");
    // The handlers act on the code, so a reply without a readable one is worth nothing to them;
    // they see nullopt and fall back to -200.
    if (c == j.end() || !engine::json::ReadWhole(*c, code)) return std::nullopt;
    // A msg of the wrong type is dropped instead of failing the reply, because it is just text to
    // show and the code still decides the next step.
    if (!Text(j, "msg", msg)) msg.clear();
    return parsed;
}

// The pointer leads into j, so it is good only while the caller keeps the parsed envelope. Null
// covers a missing data as well as null, [] or a string there; the readers then keep their default
// fields and still succeed.
const nlohmann::json* DataObject(const nlohmann::json& j) {
    const auto d = j.find("data");
    return d != j.end() && d->is_object() ? &*d : nullptr;
}

// The banner every reply handler writes; tokens in the reply are masked.
void LogReply(const std::string& path, const std::string& reply) {
    Debug::Log("==========" + path + "==========");
    Debug::Log(engine::RedactForLog(reply));
}

// Accepts null so that callers can pass the result of a node lookup straight in; a template
// without that node just loses the effect.
void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

// ---------------------------------------------------------------- records

std::optional<Login::updateVersionStruct> Login::updateVersionStruct::Read(const std::string& text) {
    updateVersionStruct r;
    const auto j = Envelope(text, r.code, r.msg);
    if (!j) return std::nullopt;
    if (const nlohmann::json* d = DataObject(*j)) {
        // A wrong type here makes the whole reply unreadable, so DealVersion offers a retry
        // instead of acting on half a record.
        if (!Bool(*d, "updated", r.data.updated) || !Text(*d, "apk_url", r.data.apk_url)) return std::nullopt;
    }
    return r;
}

// Also reads the status, get_id_info and check_id replies, whose handlers use just the code and
// msg. The data fields are still type-checked there, so a bad one turns such a reply into -200
// too.
std::optional<Login::LoginResStruct> Login::LoginResStruct::Read(const std::string& text) {
    LoginResStruct r;
    const auto j = Envelope(text, r.code, r.msg);
    if (!j) return std::nullopt;
    if (const nlohmann::json* d = DataObject(*j)) {
        LoginResDataStruct& v = r.data;
        // The chain stops at the first field of a wrong type and may leave v partly filled; that
        // does no harm, as r is dropped with the nullopt.
        const bool ok = Text(*d, "auth", v.auth) && Text(*d, "id", v.id) && Text(*d, "uid", v.uid) &&
                        Text(*d, "user_id", v.user_id) && Bool(*d, "is_reg", v.is_reg) && Int(*d, "coin", v.coin) &&
                        Int(*d, "diamond", v.diamond) && Int(*d, "health", v.health);
        if (!ok) return std::nullopt;
    }
    return r;
}

// This reply has no code and msg envelope; its fields sit at the top level. Absent fields pass, so
// an object with none of them still reads successfully, with an empty openid. GetWXUserInfo tests
// for that.
std::optional<Login::UserInfoRes> Login::UserInfoRes::Read(const std::string& text) {
    const auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& j = *parsed;
    UserInfoRes r;
    const bool ok = Text(j, "openid", r.openid) && Text(j, "unionid", r.unionid) && Text(j, "nickname", r.nickname) &&
                    Int(j, "sex", r.sex) && Text(j, "language", r.language) && Text(j, "province", r.province) &&
                    Text(j, "city", r.city) && Text(j, "country", r.country) && Text(j, "headimgurl", r.headimgurl);
    if (!ok) return std::nullopt;
    return r;
}

// ---------------------------------------------------------------- lifecycle

void Login::Awake() {
    engine::Log::Info("Kesh 正式版 登录场景");
    // The developer controls exist only in non-release builds.
    isEditor = Channel::isEditor() && !Channel::isRelease();
    // Subscribed in Awake because Start emits the availability request, and its answer can arrive
    // inside that very Emit. Every On here needs its matching Off in OnDestroy.
    Events::IOSLogin::IOSLoginCallBackEvent.On(this, &Login::IOSLoginCallBack);
    Events::IOSLogin::IOSLoginEnableCallBackEvent.On(this, &Login::IOSLoginEnableCallBack);
    Events::WXSDK::WXLoginCallBackEvent.On(this, &Login::WXLoginCallBack);
    Events::WXSDK::WXLoginFailEvent.On(this, &Login::WXLoginFailed);
}

// The Apple sign-in module outlives this scene and can still raise its events, so the
// subscriptions must not outlast this object.
void Login::OnDestroy() {
    Events::IOSLogin::IOSLoginCallBackEvent.Off(this, &Login::IOSLoginCallBack);
    Events::IOSLogin::IOSLoginEnableCallBackEvent.Off(this, &Login::IOSLoginEnableCallBack);
    Events::WXSDK::WXLoginCallBackEvent.Off(this, &Login::WXLoginCallBack);
    Events::WXSDK::WXLoginFailEvent.Off(this, &Login::WXLoginFailed);
}

void Login::Start() {
    if (auto* canvas = GetNode().GetComponentInParent<engine::ui::Canvas>()) {
        Common::AdaptationScreenCanvas(&canvas->GetNode());
    }
    // A missing Java class reads as "not installed": the button then offers the download page.
    engine::Guard("WeChat install check", [] { WeChatModule::IsInstallWx(); });
    // The pages come first, since Bind, ShowTick and the availability answer all look up nodes in
    // them. BuildLoginPage also needs the WeChat install check above to have run, as it reads
    // installWx.
    BuildLoginPage();
    BuildPrivacyPage();
    BuildEditorInput();
    BuildAdultCheck();
    if (isEditor) BuildDevBox();
    if (engine::Node* box = LoginPage("BG")) {
        Bind(box->FindDeep("tipText", true));
        Bind(box->FindDeep("rightbox", true));
    }
    Bind(PrivacyPage("BG/confirmBtn"));
    Bind(PrivacyPage("BG/Scroll View/Viewport/Content/privacyBtn"));
    ShowTick(isok);
    iosLoginEnable();
    // With a stored token the agreement starts out ticked; Logout clears the tick again if the
    // server turns the token down.
    if (!Net::Public::GetAuth().empty()) {
        isok = true;
        ShowTick(true);
    }
    // From here the flow runs on replies: DealVersion starts the automatic login once the version
    // is accepted.
    checkUpdateVersion();
}

void Login::BuildLoginPage() {
    engine::Node* page = engine::InstantiateTemplate(GetWorld(), "Pub_login/loginPage", &GetNode());
    // The scene cannot work without this page, so its absence stops Start, unlike the developer
    // input, whose failure is guarded.
    if (!page) throw std::runtime_error("template Pub_login/loginPage is missing");
    page->SetName("loginPage");
    loginPage_ = page;
    Bind(LoginPage("BG/showLayout/Button_apple"));
    Bind(LoginPage("BG/showLayout/Button_wechat"));
    // On an Apple device without WeChat the button is hidden. Elsewhere it stays, and a tap offers
    // the download page.
    if (!WeChatModule::installWx && engine::DeviceInfo::IsApple()) SetActive(LoginPage("BG/showLayout/Button_wechat"), false);
    if (engine::Node* apple = LoginPage("BG/showLayout/Button_apple")) {
        engine::Node& editor = GetWorld().Clone(*apple, LoginPage("BG/showLayout"));
        // The new name is what sends taps on this copy to EditorLogin instead of iosLogin. It also
        // keeps the copy visible when IOSLoginEnableCallBack hides Button_apple by path.
        editor.SetName("Button_Editor");
        Bind(&editor);
        editor.SetActive(isEditor);
    }
}

void Login::BuildPrivacyPage() {
    engine::Node* page = engine::InstantiateTemplate(GetWorld(), "Pub_login/privacyMenu", &GetNode());
    if (!page) throw std::runtime_error("template Pub_login/privacyMenu is missing");
    page->SetName("协议");
    page->SetActive(false);
    xieyi = page;
    // The privacy page's address is a setting; the button opens what "website" holds.
    const std::string privacyUrl = engine::Settings::String("/app/privacy_url");
    if (engine::Node* website = page->Find("BG/Scroll View/Viewport/Content/privacyBtn/website")) {
        auto* text = website->GetComponent<engine::ui::Text>();
        // An empty setting leaves the template's own text in place, and the privacy button then
        // works from that text.
        if (text && !privacyUrl.empty()) text->SetText(privacyUrl);
    }
    engine::Node* view = page->Find("BG/Scroll View");
    scroll = view ? view->GetComponent<engine::ui::ScrollRect>() : nullptr;
    // 1 is the top of the text and 0 its end; OnEndDrag relies on the same scale.
    if (auto* s = scroll.TryGet()) s->SetVerticalNormalizedPosition(1.0f);
    if (view) {
        AddTriggersListener(*view, engine::ui::EventTriggerType::EndDrag,
                            [self = engine::Ref<Login>(this)](engine::ui::PointerEventData& e) {
                                if (Login* login = self.TryGet()) login->OnEndDrag(e);
                            });
    }
}

void Login::BuildEditorInput() {
    // Borrowed from the feedback menu; a failure here must not stop the page.
    engine::Guard("developer login input", [this] {
        engine::Node* menu = engine::InstantiateTemplate(GetWorld(), "Pub_Hall/feedbackMenu", &GetNode());
        if (!menu) throw std::runtime_error("template Pub_Hall/feedbackMenu is missing");
        const engine::Ref<engine::Node> temporary(menu);
        engine::Node* input = menu->Find("BG/InputField");
        if (!input) {
            // The guard catches the throw below and the scene carries on, so the borrowed menu has
            // to be removed first or it would stay on the page.
            GetWorld().Destroy(*menu);
            throw std::runtime_error("Pub_Hall/feedbackMenu has no BG/InputField");
        }
        input->SetName("InputField_Editor");
        // Moving the field under the login node takes it out of the menu, so it survives when the
        // menu is destroyed at the end.
        input->SetParent(&GetNode());
        if (engine::Node* placeholder = input->Find("Placeholder")) {
            if (auto* text = placeholder->GetComponent<engine::ui::Text>()) {
                text->SetText("请输入用户登录的值,并点击微信登录右边的苹果登录进入测试用户!~");
            }
        }
        InputField_Editor = input->GetComponent<engine::ui::InputField>();
        input->SetActive(isEditor);
        GetWorld().Destroy(*temporary);
    });
}

void Login::BuildDevBox() {
    engine::Node* devBox = GetWorld().Find("DevBox");
    if (!devBox) {
        // The scene keeps it hidden, and Find sees only active nodes.
        for (engine::Node* root : GetWorld().Roots()) {
            if ((devBox = root->FindDeep("DevBox", true))) break;
        }
    }
    if (!devBox) return;
    engine::Node& copy = GetWorld().Clone(*devBox, &GetNode());
    copy.SetName("DevBox2");
    GetWorld().Destroy(*devBox);
    // A copy of a hidden box is hidden as well, so it has to be switched on explicitly.
    copy.SetActive(true);
    engine::Node* label = copy.Find("DevText");
    SetActive(label, Net::Public::GetDev());
    engine::Node* toggleNode = copy.Find("DevToggle");
    auto* toggle = toggleNode ? toggleNode->GetComponent<engine::ui::Toggle>() : nullptr;
    if (!toggle) return;
    // Shows the stored switch without raising a change event, so that SetDev runs for a real
    // change and not for this setup.
    toggle->SetIsOnWithoutNotify(Net::Public::GetDev());
    toggle->OnValueChanged().Add([label = engine::Ref<engine::Node>(label)](bool on) {
        Net::Public::SetDev(on);
        if (engine::Node* l = label.TryGet()) l->SetActive(on);
    });
}

// Taps from the bound nodes share one handler, which tells them apart by node name. Renaming a
// node in a template therefore breaks its button unless TouchCallBack changes too.
void Login::Bind(engine::Node* node) {
    Common::BindTouch(node, [self = engine::Ref<Login>(this)](engine::Node& clicked) {
        if (Login* login = self.TryGet()) login->TouchCallBack(clicked);
    });
}

void Login::AddTriggersListener(engine::Node& obj, engine::ui::EventTriggerType eventID,
                                std::function<void(engine::ui::PointerEventData&)> callback) {
    engine::ui::EventTrigger::Ensure(obj).AddListener(eventID, std::move(callback));
}

// Null means that the page does not exist or that the path is not in it; callers treat both alike.
engine::Node* Login::LoginPage(const char* path) const {
    engine::Node* page = loginPage_.TryGet();
    return page ? page->Find(path) : nullptr;
}

engine::Node* Login::PrivacyPage(const char* path) const {
    engine::Node* page = xieyi.TryGet();
    return page ? page->Find(path) : nullptr;
}

// Draws the mark and nothing else. The sign-in buttons test isok, so code that changes one must
// change the other.
void Login::ShowTick(bool on) {
    if (engine::Node* box = LoginPage("BG")) {
        if (engine::Node* rightbox = box->FindDeep("rightbox", true)) SetActive(rightbox->Find("right"), on);
    }
}

void Login::HideLoading() { SetActive(LoginPage("BG/loading"), false); }

// Turns a member handler into the plain callback that Net::Post takes, holding a Ref where a raw
// this could dangle.
std::function<void(const std::string&)> Login::Reply(ReplyHandler handler) {
    return [self = engine::Ref<Login>(this), handler](const std::string& text) {
        // The scene may have been left while the request was out.
        if (Login* login = self.TryGet()) (login->*handler)(text);
    };
}

void Login::ShowRetryAlert(std::function<void()> retry) {
    LoginNotices::OneButtonClosing(&GetNode(), kNetworkTitle, kNetworkText, std::move(retry));
}

// ---------------------------------------------------------------- version and token

void Login::checkUpdateVersion() {
    engine::HttpForm form;
    form.Add("app_version", BuildInfo::AppVersion()).Add("client", std::to_string(BuildInfo::ChannelNumber()));
    Net::Post("/app/app/upgrade", std::move(form), Reply(&Login::DealVersion));
}

void Login::DealVersion(const std::string& text) {
    LogReply("/app/app/upgrade", text);
    const auto reply = updateVersionStruct::Read(text);
    // No connection and an unreadable reply both become -200, so both get the network wording.
    const int code = reply ? reply->code : -200;
    const engine::Ref<Login> self(this);
    const auto retry = [self] {
        if (Login* login = self.TryGet()) login->checkUpdateVersion();
    };
    // Code 1 alone lets the login go on. Any other code puts up an alert whose button posts the
    // check again, so the player stays here until a check succeeds; -200 changes just the wording.
    if (code != 1) {
        if (code == -200) {
            LoginNotices::OneButtonClosing(&GetNode(), kNetworkTitle, kNetworkText, retry);
        } else {
            LoginNotices::OneButtonClosing(&GetNode(), "异常错误", "尝试点击下方确认按钮重试!~如仍未恢复尝试重启APP!~", retry);
        }
        return;
    }
    if (reply->data.updated) {
        // The alert stays: every tap opens the download again, and the login goes no further.
        LoginNotices::OneButtonStaying(&GetNode(), "版本更新", "检测到新内容,请将游戏更新至最新版本!~",
                                       [url = reply->data.apk_url] { engine::DeviceBrowser::Current().OpenUrl(url); });
        return;
    }
    autoLogin();
}

void Login::autoLogin() {
    // Without a token there is nothing to resume: the loading cover goes and the page waits for a
    // tap.
    if (Net::Public::GetAuth().empty()) {
        HideLoading();
        return;
    }
    isLogin();
}

void Login::isLogin() { Net::Post("/app/user/status", engine::HttpForm{}, Reply(&Login::DealStatus)); }

void Login::DealStatus(const std::string& text) {
    LogReply("/app/user/status", text);
    const auto reply = LoginResStruct::Read(text);
    const int code = reply ? reply->code : -200;
    if (code == 1) {
        isAdult();
    } else if (code == -200) {
        // The token stays: the next start tries it again.
        LoginNotices::Toast(&GetNode(), "网络异常,自动登录失败!~");
        HideLoading();
    } else {
        // Any other readable code, for example 0, means the session was refused, so the token is
        // cleared.
        Logout();
    }
}

// Clears the tick along with the token, so the player has to accept the agreement again before the
// next sign-in.
void Login::Logout() {
    Net::Public::Logout();
    HideLoading();
    isok = false;
    ShowTick(false);
    LoginNotices::Toast(&GetNode(), "登录已失效,请重新登录!~");
}

void Login::GoHall() { GetWorld().LoadScene("Hall"); }

// ---------------------------------------------------------------- clicks

void Login::TouchCallBack(engine::Node& node) {
    // These names come from the templates, from SetName in the Build methods and, for the last
    // branch, from the name given to BindTouch in BuildAdultCheck.
    const std::string& name = node.Name();
    if (name == "rightbox") {
        isok = !isok;
        ShowTick(isok);
        // Ticking opens the agreement; unticking just clears the mark.
        if (isok) {
            if (auto* s = scroll.TryGet()) s->SetVerticalNormalizedPosition(1.0f);
            // Put back at every opening, even if the text was read before; OnEndDrag takes it away
            // once the text has been dragged to its end.
            SetActive(PrivacyPage("BG/cantconfirmBtn"), true);
            SetActive(xieyi.TryGet(), true);
        }
    } else if (name == "confirmBtn") {
        // Closing the page leaves isok as the tap on rightbox set it.
        SetActive(xieyi.TryGet(), false);
    } else if (name == "privacyBtn") {
        // Opened only when it is an http(s) address; never through a shell.
        if (engine::Node* website = node.Find("website")) {
            if (auto* text = website->GetComponent<engine::ui::Text>()) engine::DeviceBrowser::Current().OpenUrl(text->GetText());
        }
    } else if (name == "Button_wechat") {
        if (!isok) {
            LoginNotices::Toast(&GetNode(), kNeedAgreement);
        } else if (WeChatModule::installWx) {
            wxlogin();
        } else {
            LoginNotices::TwoButton(&GetNode(), "提示", "检测到您未安装微信,点击确认跳转下载!~", nullptr, [] {
                engine::DeviceBrowser::Current().OpenUrl(engine::Settings::String("/wechat/download_url"));
            });
        }
    } else if (name == "Button_apple") {
        if (!isok) {
            LoginNotices::Toast(&GetNode(), kNeedAgreement);
        } else {
            iosLogin();
        }
    } else if (name == "Button_Editor") {
        if (!isok) {
            LoginNotices::Toast(&GetNode(), kNeedAgreement);
        } else {
            EditorLogin();
        }
    } else if (name == "实名验证按钮") {
        SubmitAdultCheck(node);
    }
}

void Login::OnEndDrag(engine::ui::PointerEventData&) {
    auto* s = scroll.TryGet();
    // The test is <= because a drag can pull the text past its end, giving a value such as -0.02.
    // It runs when a drag ends, not while the text is moving.
    if (s && s->VerticalNormalizedPosition() <= 0.0f) SetActive(PrivacyPage("BG/cantconfirmBtn"), false);
}

// ---------------------------------------------------------------- logins

void Login::wxlogin() { Events::WXSDK::WXLoginEvent.Emit(); }
// The result comes back through IOSLoginCallBack. IOSLoginModule raises nothing for a failed
// sign-in, so the page then stays as it is without a toast.
void Login::iosLogin() { Events::IOSLogin::IOSLoginEvent.Emit(); }
void Login::iosLoginEnable() { Events::IOSLogin::IOSLoginEnableEvent.Emit(); }

void Login::IOSLoginEnableCallBack(IOSLoginModule::CallbackStruct res) {
    // The button is visible from the start, so a positive answer needs no action.
    if (!res.result) SetActive(LoginPage("BG/showLayout/Button_apple"), false);
}

void Login::IOSLoginCallBack(std::string userId, std::string strNickName) {
    // strNickName may be empty: IOSLoginModule insists on a user id but not on a name.
    common_login(userId, strNickName, LoginTyepEnum::IOS);
}

void Login::WXLoginCallBack(WeChatModule::AccessTokenRes res) {
    // Kept in a member because the callback below takes the unionid from this token record; the
    // user-info reply supplies just the nickname.
    wxToken_ = res;
    const engine::Ref<Login> self(this);
    StartRoutine(GetWXUserInfo(res.access_token, res.openid, [self](const UserInfoRes& info) {
        if (Login* login = self.TryGet()) login->common_login(login->wxToken_.unionid, info.nickname, LoginTyepEnum::WeChat);
    }));
}

void Login::WXLoginFailed() { LoginNotices::Toast(&GetNode(), kWeChatFailToast); }

// The strings and the callback are taken by value so that the coroutine frame owns them across
// co_await; references would dangle once WXLoginCallBack had returned.
engine::Routine Login::GetWXUserInfo(std::string access_token, std::string openid,
                                     std::function<void(const UserInfoRes&)> callback) {
    engine::HttpForm query;
    query.Add("access_token", access_token).Add("openid", openid);
    auto op = WxWebRequest::Get(WxWebRequest::ApiUrl("/sns/userinfo"), query);
    engine::Until replied = WxWebRequest::Wait(op);
    co_await replied;
    if (!op->Succeeded()) {
        Debug::Log(engine::RedactForLog(op->Error()));
        WXLoginFailed();
        co_return;
    }
    const std::string& body = op->Body();
    // A cheap test before parsing: the shortest object or array, {} or [], has two characters. An
    // array passes here but is then refused by UserInfoRes::Read.
    if (body.size() < 2 || (body.front() != '{' && body.front() != '[')) {
        Debug::Log("Data is no json");
        WXLoginFailed();
        co_return;
    }
    // A user-info reply always names the user; anything else (an error
    // record, another server's refusal) is no user info.
    const auto info = UserInfoRes::Read(body);
    // done is false for an unreadable record, an empty openid or a callback that throws, and each
    // of these ends in the same failure toast.
    const bool done = info && !info->openid.empty() && engine::Guard("WeChat user info", [&] { callback(*info); });
    if (!done) {
        Debug::Log("webRequest.downloadHandler.text is err");
        WXLoginFailed();
    }
}

// The three sign-ins meet here. unique_id is the WeChat unionid, the Apple user id or a prefixed
// developer id. reg_type goes out as the enum's number, so renumbering LoginTyepEnum changes what
// the server receives.
void Login::common_login(const std::string& unique_id, const std::string& usr_name, LoginTyepEnum reg_type) {
    engine::HttpForm form;
    form.Add("platform", std::to_string(BuildInfo::ChannelNumber()))
        .Add("unique_id", unique_id)
        .Add("usr_name", usr_name)
        .Add("reg_type", std::to_string(static_cast<int>(reg_type)));
    Net::Post("/app/app/common_login", std::move(form), Reply(&Login::DealLoginRes));
}

void Login::DealLoginRes(const std::string& data) {
    LogReply("/app/app/common_login", data);
    const auto reply = LoginResStruct::Read(data);
    // Code 1 with an empty auth still counts as a failure, because an empty token is what
    // autoLogin takes as not logged in.
    if (!reply || reply->code != 1 || reply->data.auth.empty()) {
        engine::Log::Info("=============登录失败=========");
        // The server's own text, even when it is empty; a reply that cannot
        // be read, or none at all (-200 carries the transport's error), gets
        // the network text.
        const bool network = !reply || reply->code == -200;
        // msg is read only when a reply exists, since a missing reply already makes network true.
        LoginNotices::Toast(&GetNode(), network ? kLoginNetworkToast : reply->msg);
        return;
    }
    engine::Log::Info("=============登录成功=========");
    const LoginResDataStruct& d = reply->data;
    // Stored before the real-name step, so a player who leaves during that step has a token
    // already.
    Net::Public::SetAuth(d.auth, d.uid);
    if (d.is_reg) {
        DataCollect::Login::playerRegister();
    } else {
        // Guarded so that a failure in analytics cannot stop a login that has already succeeded.
        engine::Guard("login analytics", [&] { DataCollect::Login::playerLogin(d.health, d.coin, d.diamond); });
    }
    isAdult();
}

void Login::EditorLogin() {
    LoginNotices::Toast(&GetNode(), "此按钮为编辑器专用iOS登录!~");
    // An empty or missing field keeps the EditorUserId already held, so the developer can log in
    // again without typing.
    if (auto* input = InputField_Editor.TryGet(); input && !input->GetText().empty()) EditorUserId = input->GetText();
    common_login(kDeveloperIdPrefix + EditorUserId, "用户" + std::to_string(Common::UniversalTimeSecond()),
                 LoginTyepEnum::IOS);
}

// ---------------------------------------------------------------- real-name check

void Login::BuildAdultCheck() {
    engine::Node* form = engine::InstantiateTemplate(GetWorld(), "Pub_login/identifyMenu", &GetNode());
    if (!form) throw std::runtime_error("template Pub_login/identifyMenu is missing");
    form->SetName("identifyMenu");
    AdultCheckGo = form;
    Common::BindTouch(form->Find("BG/registerBtn"), "实名验证按钮",
                      [self = engine::Ref<Login>(this)](engine::Node& clicked) {
                          if (Login* login = self.TryGet()) login->TouchCallBack(clicked);
                      });
    // Stays hidden until a reply with code 0 asks for the real-name details.
    form->SetActive(false);
}

void Login::ShowAdultCheck(bool show) { SetActive(AdultCheckGo.TryGet(), show); }

// Despite its name it returns no answer; it asks the server, and DealIdInfo acts on the reply.
void Login::isAdult() { Net::Post("/app/user/get_id_info", engine::HttpForm{}, Reply(&Login::DealIdInfo)); }

void Login::DealIdInfo(const std::string& text) {
    LogReply("/app/user/get_id_info", text);
    const auto reply = LoginResStruct::Read(text);
    const int code = reply ? reply->code : -200;
    // 0 opens the form, -1 ends the session, -200 offers a retry, and any other code, such as 1,
    // enters the hall.
    if (code == 0) {
        HideLoading();
        ShowAdultCheck(true);
    } else if (code == -1) {
        Logout();
    } else if (code == -200) {
        ShowRetryAlert([self = engine::Ref<Login>(this)] {
            if (Login* login = self.TryGet()) login->isAdult();
        });
    } else {
        GoHall();
    }
}

void Login::SubmitAdultCheck(engine::Node& button) {
    // The input fields are looked up beside the button, so they must share its parent in the
    // template.
    engine::Node* form = button.Parent();
    const auto textOf = [form](const char* name) -> std::string {
        engine::Node* node = form ? form->Find(name) : nullptr;
        auto* input = node ? node->GetComponent<engine::ui::InputField>() : nullptr;
        // A missing field reads as empty text and so ends in the same toast as one left blank.
        return input ? input->GetText() : std::string();
    };
    const std::string name = textOf("InputField_realname");
    const std::string idcard = textOf("InputField_userID");
    // Only emptiness is checked here; whether the name and number are valid is for the server to
    // say.
    if (name.empty() || idcard.empty()) {
        LoginNotices::Toast(&GetNode(), "请输入完整内容");
        return;
    }
    CheckIDCard(name, idcard);
}

void Login::CheckIDCard(const std::string& name, const std::string& idcard) {
    engine::HttpForm form;
    form.Add("name", name).Add("idcard", idcard);
    // The callback carries name and idcard along so that a retry can send them again without
    // reading the form.
    Net::Post("/app/user/check_id", std::move(form),
              [self = engine::Ref<Login>(this), name, idcard](const std::string& text) {
                  if (Login* login = self.TryGet()) login->DealCheckId(text, name, idcard);
              });
}

void Login::DealCheckId(const std::string& text, const std::string& name, const std::string& idcard) {
    // The reply may echo the form; the name and card number stay out of the log.
    Debug::Log("==========/app/user/check_id==========");
    const auto reply = LoginResStruct::Read(text);
    const int code = reply ? reply->code : -200;
    if (code == -1) {
        Logout();
    } else if (code == -200) {
        ShowRetryAlert([self = engine::Ref<Login>(this), name, idcard] {
            if (Login* login = self.TryGet()) login->CheckIDCard(name, idcard);
        });
    } else if (code == 0) {
        HideLoading();
        ShowAdultCheck(true);
        // reply is certain to hold a value here, because a missing one would have given -200. The
        // form stays open under the server's text for another try.
        LoginNotices::Toast(&GetNode(), reply->msg);
    } else {
        GoHall();
        ShowAdultCheck(false);
    }
}

}  // namespace Quon::Kesh
