#pragma once
// Drives scene "Login": builds the login page, asks the game server for a
// newer version, logs in again silently with a stored token, and otherwise
// offers WeChat and Apple login behind the agreement box, whose privacy page
// must be read to the bottom. A login stores the token through the game
// server's client and hands over to the real-name check, which ends in
// scene "Hall". The SDK bridges are reached only through Events channels.

#include "account/IOSLoginModule.h"
#include "account/WeChatModule.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <functional>
#include <optional>
#include <string>

namespace engine::ui {
class InputField;
class ScrollRect;
struct PointerEventData;
enum class EventTriggerType;
}  // namespace engine::ui

namespace Quon::Kesh {

class Login : public engine::Component {
public:
    enum class LoginTyepEnum { WeChat = 1, IOS = 2 };

    // Replies of the game server. A reply that is not a JSON object with an
    // integer "code" cannot be read (Read gives nothing); the scene treats it
    // as a failed request (-200), so garbage never logs anyone in or out.
    struct VersionDataStruct {
        bool updated = false;
        std::string apk_url;
    };
    struct updateVersionStruct {
        int code = 0;
        std::string msg;
        VersionDataStruct data;
        static std::optional<updateVersionStruct> Read(const std::string& text);
    };
    struct LoginResDataStruct {
        std::string auth;
        std::string id;
        std::string uid;
        std::string user_id;
        bool is_reg = false;
        int coin = 0;
        int diamond = 0;
        int health = 0;
    };
    struct LoginResStruct {
        int code = 0;
        std::string msg;
        LoginResDataStruct data;
        static std::optional<LoginResStruct> Read(const std::string& text);
    };
    // WeChat's user-info reply; only the nickname is used.
    struct UserInfoRes {
        std::string openid;
        std::string unionid;
        std::string nickname;
        int sex = 0;
        std::string language;
        std::string province;
        std::string city;
        std::string country;
        std::string headimgurl;
        static std::optional<UserInfoRes> Read(const std::string& text);
    };

    static constexpr const char* kDeveloperIdPrefix = "kesh_dev_";

    bool isok = false;
    engine::Ref<engine::Node> xieyi;
    engine::Ref<engine::Node> AdultCheckGo;
    engine::Ref<engine::ui::ScrollRect> scroll;
    std::string EditorUserId;
    bool isEditor = false;
    engine::Ref<engine::ui::InputField> InputField_Editor;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void checkUpdateVersion();
    void autoLogin();
    void isLogin();
    void wxlogin();
    void iosLogin();
    void iosLoginEnable();
    void common_login(const std::string& unique_id, const std::string& usr_name, LoginTyepEnum reg_type);
    void DealLoginRes(const std::string& data);
    void Logout();
    void GoHall();
    void EditorLogin();
    void TouchCallBack(engine::Node& node);
    void OnEndDrag(engine::ui::PointerEventData& eventData);
    static void AddTriggersListener(engine::Node& obj, engine::ui::EventTriggerType eventID,
                                    std::function<void(engine::ui::PointerEventData&)> callback);

    // Channel listeners.
    void WXLoginCallBack(WeChatModule::AccessTokenRes res);
    void WXLoginFailed();
    void IOSLoginCallBack(std::string userId, std::string strNickName);
    void IOSLoginEnableCallBack(IOSLoginModule::CallbackStruct res);

    // Real-name age check.
    void isAdult();
    void CheckIDCard(const std::string& name, const std::string& idcard);
    void ShowAdultCheck(bool show);

private:
    using ReplyHandler = void (Login::*)(const std::string&);
    // A game-server reply callback that holds this component weakly.
    std::function<void(const std::string&)> Reply(ReplyHandler handler);
    void DealVersion(const std::string& text);
    void DealStatus(const std::string& text);
    void DealIdInfo(const std::string& text);
    void DealCheckId(const std::string& text, const std::string& name, const std::string& idcard);
    void SubmitAdultCheck(engine::Node& button);

    engine::Routine GetWXUserInfo(std::string access_token, std::string openid,
                                  std::function<void(const UserInfoRes&)> callback);

    void BuildLoginPage();
    void BuildPrivacyPage();
    void BuildAdultCheck();
    void BuildEditorInput();
    void BuildDevBox();
    void Bind(engine::Node* node);
    void ShowTick(bool on);
    void HideLoading();
    void ShowRetryAlert(std::function<void()> retry);
    engine::Node* LoginPage(const char* path) const;
    engine::Node* PrivacyPage(const char* path) const;

    WeChatModule::AccessTokenRes wxToken_;
    engine::Ref<engine::Node> loginPage_;
};

}  // namespace Quon::Kesh
