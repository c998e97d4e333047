#pragma once
// The WeChat bridge: starts WeChat's SDK through the app's Java class, runs
// WeChat's login and exchanges the OAuth code for a token on WeChat's web
// API, and shares links, texts and pictures. Placed in the login scene; the
// first instance lives for the whole process and any later copy removes its
// own object as it is created. Callers use the static operations or raise
// the request channels of Events::WXSDK; results come back on
// WXLoginCallBackEvent and WXShareCallBackEvent.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string>

namespace Quon::Kesh {

class WeChatModule : public engine::Component {
public:
    enum class ShareType : int { Friend = 0, Moments = 1 };

    struct wxCallbackStruct {
        std::string FuncName;
        bool result = false;
        std::string msg;
    };

    // WeChat's OAuth token reply.
    struct AccessTokenRes {
        std::string access_token;
        int expires_in = 0;
        std::string refresh_token;
        std::string openid;
        std::string scope;
        std::string unionid;
        int errcode = 0;
        std::string errmsg;

        // False for text that is not a JSON object or has mistyped fields.
        static bool Read(const std::string& text, AccessTokenRes& out);
        // A usable exchange: no error, and both ids present (a reply without
        // them would log a player in under an empty id).
        bool Succeeded() const;
    };

    // Calls of the app's Java class "com.quon.kesh.WeChatModule".
    struct Android {
        static bool IsInstallWx();
        static void InitWx();
        static void LoginWx();
        static void ShareImageWx(const std::string& imgPath, ShareType type);
        static void ShareTextWx(const std::string& text, ShareType type);
        static void ShareUrlWx(const std::string& url, const std::string& title, const std::string& desc,
                               ShareType type);
    };

    static inline std::string appId;
    static inline std::string appSecret;  // never logged
    static inline std::string universalLink;
    static inline bool installWx = false;
    static inline const std::string SaveKey = "AccessToken";
    static inline engine::Ref<WeChatModule> wechatmodule;

    // WeChat's API host followed by the OAuth paths.
    static std::string WxAccessUrl();
    static std::string WxRefreshUrl();

    // The last successful token reply. It stays in memory only: it holds the
    // access and refresh tokens, which have no place in the preference file.
    static const std::string& LastTokenReply();

    static bool IsInstallWx();
    static void ShareUrlWx(const std::string& url, const std::string& title, const std::string& desc,
                           ShareType type);
    static void ShareTextWx(const std::string& text, ShareType type);
    static void ShareImageWx(const std::string& imgPath, ShareType type);
    static void ShareUrlImageWx(const std::string& url, ShareType type);
    static void LoginWx();
    static ShareType GetShareType(const std::string& type);
    static void InitWx(const std::string& id, const std::string& secret, const std::string& link);

    // Scene fields. The id and secret come from the settings, never from
    // the scene file.
    std::string app_Id;
    std::string app_Secret;
    std::string u_link;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    bool WantsUpdate() const override { return false; }

    // Request listeners.
    void login();
    void ShareUrlImageWxDeal(std::string url, ShareType type);
    // Native entry point.
    void wxCallback(const std::string& data);

    // Asks WeChat's refresh path for a new token with the kept reply's
    // refresh token (nothing in the app calls it).
    void StartRefreshToken();

    // Back to a fresh start (tests, through engine::ProcessState::ResetAll).
    static void ResetProcessState();
    static inline const engine::ProcessState::Registration processState_{"Quon::Kesh::WeChatModule", &ResetProcessState};

private:
    engine::Routine GetAccessToken(std::string code);
    engine::Routine GetRefreshToken(std::string token);
    engine::Routine GetShareImage(std::string url, std::string name, ShareType type);
    // Handles a token reply; false when it is a failure.
    static bool DealTokenReply(const std::string& body);

    bool kept_ = false;
};

}  // namespace Quon::Kesh
