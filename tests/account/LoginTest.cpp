/*
 * Drives the real login scene from its version check to the hall, with scripted replies in place
 * of the game server and WeChat's web API. The usual path is version check, then a stored token or
 * a fresh login, then the identity check, and from there the hall or the real-name form. The tests
 * act through taps, typing and replies, and judge by visible nodes, toasts, alerts, stored
 * preferences, sent requests and the log. Replies must be given in the order the scene asks for
 * them, because Answer fails when no request to that path is pending.
 */
#include "account/Events.h"
#include "account/IOSLoginModule.h"
#include "account/Login.h"
#include "account/TapTapSDK.h"
#include "platform/assets/Resources.h"
#include "platform/bridge/TapTapSdk.h"
#include "platform/bridge/WeChatStandIn.h"
#include "platform/services/DeviceBrowser.h"
#include "platform/services/Prefs.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/UiDriver.h"

#include <gmock/gmock.h>

#include <vector>

using Quon::Kesh::Login;
using Quon::Kesh::Net;
using namespace kesh::test;
using ::testing::ElementsAre;

namespace {

constexpr const char* kWeChat = "*/BG/showLayout/Button_wechat";
// This is the box that takes the tap; the tick mark is its child "right", which the tests look up
// to see whether it is ticked.
constexpr const char* kTick = "*/loginPage/BG/agreement/rightbox";
// Reports no update, which lets the scene go on to the stored token or the login buttons.
constexpr const char* kVersionOk = R"({"code":1,"msg":"","data":{"updated":false,"apk_url":""}})";

// The login scene as the app loads it, with the game server and WeChat's
// web API scripted.
class LoginScene : public AccountFixture {
protected:
    // Login comes from its real resource, while Hall is a bare scene with a single root: the tests
    // need to see that it was reached, not what it holds. The driver can use hw here because base
    // class members are built first.
    LoginScene() : ui(hw.World()) {
        engine::RegisterSceneResource(hw.World(), "Login", "Scenes/Login");
        hw.World().RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("HallRoot"); });
    }

    // By the end of the two frames the pages exist and the version request has been sent. Calling
    // it again reloads the scene but keeps the request history of the transport.
    void Open() {
        hw.World().LoadScene("Login");
        hw.Frames(2);
    }
    // Opens the scene and passes the version check.
    void OpenPastVersionCheck() {
        Open();
        Answer("/app/app/upgrade", kVersionOk);
    }

    // Looked up on each use, since a reload replaces the node and a kept reference would go stale.
    engine::Node& LoginNode() { return hw.Get("Canvas/Login"); }
    // False both for a hidden node and for one that does not exist, so a test that needs the node
    // to be present but hidden has to use Find as well.
    bool Shown(std::string_view path) {
        engine::Node* n = LoginNode().Find(path);
        return n && n->ActiveInHierarchy();
    }
    // The texts of the toasts still under the login node, in child order; the tests take the last
    // one as the newest. Toasts pile up while the scene stays loaded, so some tests compare with
    // an earlier count.
    std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (engine::Node* child : LoginNode().Children()) {
            if (child->Name() != "toastMenu") continue;
            if (engine::Node* t = child->Find("toastTip/Text")) out.push_back(t->GetComponent<engine::ui::Text>()->GetText());
        }
        return out;
    }
    // Gives an empty text when there is no alert, so comparing with "" also asserts that none is
    // open.
    std::string AlertTitle() {
        engine::Node* alert = LoginNode().Find("Alert");
        return alert ? alert->Find("BG/title")->GetComponent<engine::ui::Text>()->GetText() : "";
    }
    std::string Scene() { return hw.World().ActiveScene(); }

    // This is a plain tap, so on a ticked box it removes the tick. A failed ASSERT in a helper
    // returns from the helper alone; the test is marked failed but runs on.
    void Tick() { ASSERT_TRUE(ui.Tap(kTick)); }
    // Ticks the box and reads the privacy page down to the bottom.
    void TickAndAgree() {
        Tick();
        // The confirm button stays covered until a drag ends at the bottom. 6000 is far more than
        // the page needs, whereas the 200 used in the privacy test stops short.
        ASSERT_TRUE(ui.Drag("*/协议/BG/Scroll View", {0, -6000}, 12, 2));
        hw.Frames(2);
        ASSERT_TRUE(ui.Tap("*/协议/BG/confirmBtn"));
    }
    // The game-server client as a new process has it: nothing in memory.
    void NewProcess() {
        // The order matters: the old node goes first, a frame lets its removal take effect, and
        // then the client's memory is cleared. Preferences are left alone, so a stored token
        // survives as it would over a restart.
        if (engine::Node* pump = hw.World().Find("Kesh_Net")) hw.World().Destroy(*pump);
        hw.Frames(1);
        Net::ResetProcessState();
        auto fake = std::make_unique<engine::FakeHttpTransport>();
        // The client owned the old transport, so the fixture's pointer has to move to the new one,
        // and it must be read before the move below. The new transport has an empty history, which
        // is why tests can expect exact request counts after this call.
        server = fake.get();
        Net::UseTransport(std::move(fake));
    }
    void Type(std::string_view path, const std::string& text) { ASSERT_TRUE(ui.Type(path, text)); }

    UiDriver ui;
};

}  // namespace

// Looks at the scene before any reply has come: the loading cover is up, the optional pages are
// hidden, and a single version request is waiting.
TEST_F(LoginScene, StartBuildsThePagesAsksForTheVersionAndHidesAppleOffApple) {
    Open();
    EXPECT_TRUE(Shown("loginPage/BG/loading"));
    EXPECT_TRUE(Shown("loginPage/BG/showLayout/Button_wechat"));
    EXPECT_FALSE(Shown("loginPage/BG/showLayout/Button_apple"));
    EXPECT_FALSE(Shown("loginPage/BG/showLayout/Button_Editor")) << "no developer login in the product";
    EXPECT_FALSE(Shown("协议"));
    EXPECT_FALSE(Shown("identifyMenu"));
    EXPECT_FALSE(Shown("loginPage/BG/agreement/rightbox/right"));
    // The form is hidden at this point, so Find is used to prove that it was built at all.
    EXPECT_NE(LoginNode().Find("identifyMenu/BG/实名验证按钮"), nullptr);
    EXPECT_EQ(hw.World().Find("Kesh_Net")->IsPersistent(), true);
    ASSERT_EQ(Sent("/app/app/upgrade"), 1u);
    // The exact body is compared, so an added, missing or reordered field fails too.
    EXPECT_EQ(LastBody("/app/app/upgrade"), "app_version=1&client=6");
    // The label must show the configured address, not a text fixed in the scene.
    EXPECT_EQ(LoginNode().Find("协议/BG/Scroll View/Viewport/Content/privacyBtn/website")
                  ->GetComponent<engine::ui::Text>()->GetText(),
              engine::Settings::String("/app/privacy_url"));
}

// Each load brings its own bridge objects, while those of the first load persist. The copies have
// to go, or native callbacks would find several receivers.
TEST_F(LoginScene, LoadingTheSceneAgainKeepsOneBridgeOfEachKind) {
    for (int i = 0; i < 3; ++i) Open();
    const auto count = [this](const std::string& name) {
        int n = 0;
        // The comparison adds 0 or 1, and only roots are looked at, where persistent objects live.
        for (engine::Node* root : hw.World().Roots()) n += root->Name() == name;
        return n;
    };
    EXPECT_EQ(count("WeChatModule"), 1);
    EXPECT_EQ(count("IOSLoginModule"), 1);
    EXPECT_EQ(count("TapTapSDK"), 1);
    EXPECT_EQ(count("Kesh_Net"), 1);
    // Three loads, one native call: the copies must not initialize WeChat again.
    EXPECT_EQ(JavaCalls("initWx"), 1u);
    EXPECT_FALSE(Shown("loginPage/BG/showLayout/Button_apple")) << "hidden on every load";
    EXPECT_FALSE(Shown("loginPage/BG/agreement/rightbox/right"));
    // Back on the page with a login in memory (a logout from the hall keeps none): pre-ticked.
    Net::Public::SetAuth("tok", "1");
    // The token set just above exists in memory when the page is built, which is what ticks the
    // box.
    Open();
    EXPECT_TRUE(Shown("loginPage/BG/agreement/rightbox/right"));
}

// A reply with code 0 gets its own title; code -200, a server error and an unreadable body share
// the network one. In all four cases the button must send the same request again and close the
// alert.
TEST_F(LoginScene, VersionFailuresOfferARetryOfTheSameRequest) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string title;
    };
    const Case cases[] = {
        {"code 0", 200, R"({"code":0,"msg":"busy"})", "异常错误"},
        {"code -200", 200, R"({"code":-200,"msg":"x"})", "网络错误"},
        {"server error", 500, "", "网络错误"},
        {"not JSON", 200, "<html>", "网络错误"},
    };
    for (const Case& c : cases) {
        Open();
        Answer("/app/app/upgrade", c.body, c.status);
        ASSERT_EQ(AlertTitle(), c.title) << c.what;
        // The request history grows over the cases, since the transport is not replaced, so the
        // retry is measured as a difference.
        const size_t before = Sent("/app/app/upgrade");
        ASSERT_TRUE(ui.Tap("*/Login/Alert/BG/Button_oneButton")) << c.what;
        hw.Frames(2);
        EXPECT_EQ(Sent("/app/app/upgrade"), before + 1) << c.what;
        EXPECT_EQ(LastBody("/app/app/upgrade"), "app_version=1&client=6") << c.what;
        EXPECT_EQ(LoginNode().Find("Alert"), nullptr) << "the retry closes the alert: " << c.what;
        // Answering the retry shows that it leads back into the normal path and not just to
        // another request.
        Answer("/app/app/upgrade", kVersionOk);
        EXPECT_FALSE(Shown("loginPage/BG/loading")) << "no token: the player's turn; " << c.what;
    }
}

TEST_F(LoginScene, ANewerVersionOpensTheLinkOnEveryTapAndGoesNoFurther) {
    // Without a stored token the missing token check below would prove nothing.
    engine::Prefs::SetString("Auth", "stored-token");
    Open();
    Answer("/app/app/upgrade", R"({"code":1,"data":{"updated":true,"apk_url":"https://dl.example.com/kesh.apk"}})");
    EXPECT_EQ(AlertTitle(), "版本更新");
    // The second tap can succeed only because the first leaves the alert open.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(ui.Tap("*/Login/Alert/BG/Button_oneButton"));
    hw.Frames(3);
    EXPECT_THAT(engine::DeviceBrowser::Current().Opened(),
                ElementsAre("https://dl.example.com/kesh.apk", "https://dl.example.com/kesh.apk"));
    EXPECT_EQ(server->Requests().size(), 1u) << "no token check, nothing else";
    EXPECT_EQ(AlertTitle(), "版本更新") << "the alert stays";
}

TEST_F(LoginScene, AnUpdateLinkThatIsNotWebIsNeverOpened) {
    Open();
    Answer("/app/app/upgrade", R"({"code":1,"data":{"updated":true,"apk_url":"file:///etc/passwd"}})");
    // The tap itself must work; the link is held back after it, because its scheme is file and not
    // a web one.
    ASSERT_TRUE(ui.Tap("*/Login/Alert/BG/Button_oneButton"));
    EXPECT_TRUE(engine::DeviceBrowser::Current().Opened().empty());
}

// A clear answer from the server settles the matter: code 1 keeps the token, codes -1 and 0 remove
// it. Without one, on a failed request or an unreadable body, the token stays stored for the next
// start and the player is told that the automatic login failed.
TEST_F(LoginScene, AStoredTokenIsCheckedAndTheAnswerDecidesItsFate) {
    struct Case {
        const char* what;
        std::string reply;  // empty: the request fails
        bool tokenKept;
        std::vector<std::string> toasts;
        bool asksIdInfo;
    };
    const Case cases[] = {
        {"accepted", R"({"code":1,"msg":""})", true, {}, true},
        {"expired", R"({"code":-1,"msg":"登录失效"})", false, {"登录已失效,请重新登录!~"}, false},
        {"refused", R"({"code":0,"msg":"?"})", false, {"登录已失效,请重新登录!~"}, false},
        {"network", "", true, {"网络异常,自动登录失败!~"}, false},
        {"garbage", "not json", true, {"网络异常,自动登录失败!~"}, false},
    };
    for (const Case& c : cases) {
        // Empties memory and request history, so the token can come only from the preferences set
        // next and the counts below start from zero.
        NewProcess();
        engine::Prefs::SetString("Auth", "stored-token");
        engine::Prefs::SetString("QORVA_User_ID", "1001");
        OpenPastVersionCheck();
        ASSERT_EQ(Sent("/app/user/status"), 1u) << c.what;
        // The status request must carry the stored token in its header, so the token has been read
        // back before any login took place.
        EXPECT_EQ(*server->Requests().back().FindHeader("Auth"), "stored-token");
        if (c.reply.empty()) {
            FailRequest("/app/user/status");
        } else {
            Answer("/app/user/status", c.reply);
        }
        EXPECT_EQ(engine::Prefs::Has("Auth"), c.tokenKept) << c.what;
        // The user id is stored beside the token and must share its fate, or an id would remain
        // without a login.
        EXPECT_EQ(engine::Prefs::Has("QORVA_User_ID"), c.tokenKept) << c.what;
        EXPECT_EQ(Toasts(), c.toasts) << c.what;
        EXPECT_EQ(Sent("/app/user/get_id_info"), c.asksIdInfo ? 1u : 0u) << c.what;
        // Only an accepted token keeps the loading cover up for the next step.
        EXPECT_EQ(Shown("loginPage/BG/loading"), c.asksIdInfo) << c.what;
    }
}

TEST_F(LoginScene, AnAcceptedTokenWithAnIdentityOnFileGoesStraightToTheHall) {
    // Stored before the scene opens, since the automatic login looks for it once the version check
    // has passed.
    engine::Prefs::SetString("Auth", "stored-token");
    OpenPastVersionCheck();
    Answer("/app/user/status", R"({"code":1})");
    Answer("/app/user/get_id_info", R"({"code":1})");
    EXPECT_EQ(Scene(), "Hall");
    EXPECT_FALSE(Logged("stored-token"));
}

// An unticked box has to stop the login before anything leaves the app, so the test checks the
// Java bridge, the WeChat web client and the game server, not just the toast.
TEST_F(LoginScene, LoginButtonsNeedTheAgreementTick) {
    OpenPastVersionCheck();
    ASSERT_TRUE(ui.Tap(kWeChat));
    hw.Frames(3);
    EXPECT_THAT(Toasts(), ElementsAre("请阅读协议后勾选确认!~"));
    EXPECT_EQ(JavaCalls("loginWx"), 0u);
    EXPECT_TRUE(wechat->Requests().empty());
    EXPECT_EQ(server->Requests().size(), 1u) << "only the version check";
}

TEST_F(LoginScene, ThePrivacyConfirmStaysCoveredUntilADragEndsAtTheBottom) {
    OpenPastVersionCheck();
    Tick();
    EXPECT_TRUE(Shown("loginPage/BG/agreement/rightbox/right"));
    EXPECT_TRUE(Shown("协议"));
    EXPECT_TRUE(Shown("协议/BG/cantconfirmBtn"));
    // The tap reports success although it lands on the cover, so the page still being open is the
    // real check.
    ASSERT_TRUE(ui.Tap("*/协议/BG/confirmBtn"));
    EXPECT_TRUE(Shown("协议")) << "a covered button is not reached";

    // A drag that ends too early must leave the cover in place; moving the page is not enough.
    ASSERT_TRUE(ui.Drag("*/协议/BG/Scroll View", {0, -200}, 12, 2));
    hw.Frames(2);
    EXPECT_TRUE(Shown("协议/BG/cantconfirmBtn")) << "short of the bottom";
    ASSERT_TRUE(ui.Drag("*/协议/BG/Scroll View", {0, -6000}, 12, 2));
    hw.Frames(2);
    EXPECT_FALSE(Shown("协议/BG/cantconfirmBtn"));
    ASSERT_TRUE(ui.Tap("*/协议/BG/confirmBtn"));
    EXPECT_FALSE(Shown("协议"));
    EXPECT_TRUE(Shown("loginPage/BG/agreement/rightbox/right")) << "confirming keeps the tick";

    // Unticking and ticking again starts the reading over.
    Tick();
    // The second Tick removed the mark and the third sets it again, which has to reopen the page
    // covered and scrolled back to the top.
    EXPECT_FALSE(Shown("loginPage/BG/agreement/rightbox/right"));
    EXPECT_FALSE(Shown("协议"));
    Tick();
    hw.Frames(2);
    EXPECT_TRUE(Shown("协议/BG/cantconfirmBtn"));
    // 1.0 is the top of the page; the tolerance allows for rounding in the layout.
    EXPECT_NEAR(LoginNode().Find("协议/BG/Scroll View")->GetComponent<engine::ui::ScrollRect>()->VerticalNormalizedPosition(),
                1.0f, 0.01f);
}

TEST_F(LoginScene, ThePrivacyButtonOpensTheConfiguredAddress) {
    OpenPastVersionCheck();
    Tick();
    ASSERT_TRUE(ui.Drag("*/协议/BG/Scroll View", {0, -6000}, 12, 2));
    hw.Frames(2);
    ASSERT_TRUE(ui.Tap("*/协议/BG/Scroll View/Viewport/Content/privacyBtn"));
    EXPECT_THAT(engine::DeviceBrowser::Current().Opened(), ElementsAre(engine::Settings::String("/app/privacy_url")));
}

// Follows one login through all its hops: the code from the app is traded for an access token, the
// token fetches the user info, and that feeds the game server's login. Each request exists only
// after the reply before it, so the test answers them one at a time and lets frames run in
// between.
TEST_F(LoginScene, WeChatLoginRunsCodeTokenUserInfoAndCommonLoginToTheRealNameForm) {
    OpenPastVersionCheck();
    TickAndAgree();
    ASSERT_TRUE(ui.Tap(kWeChat));
    hw.Frames(3);
    ASSERT_EQ(wechat->Requests().size(), 1u);
    const std::string& tokenUrl = wechat->Request(0).url;
    EXPECT_NE(tokenUrl.find("/sns/oauth2/access_token?appid="), std::string::npos);
    EXPECT_NE(tokenUrl.find("&secret="), std::string::npos);
    // The code travels in a query string, so it is compared in its percent-encoded form.
    EXPECT_NE(tokenUrl.find("&code=" + engine::PercentEncode(engine::bridge::DesktopWeChatLoginCode())), std::string::npos);
    EXPECT_NE(tokenUrl.find("&grant_type=authorization_code"), std::string::npos);
    wechat->Answer(0, 200,
                   R"({"access_token":"AT-9","expires_in":7200,"refresh_token":"RT-9","openid":"o_9","scope":"s","unionid":"u_9"})");
    hw.Frames(3);
    ASSERT_EQ(wechat->Requests().size(), 2u);
    EXPECT_EQ(wechat->Request(1).url, "https://wx.example.com/sns/userinfo?access_token=AT-9&openid=o_9");
    // The nickname holds spaces, an ampersand and Chinese characters on purpose: sent raw, the "&"
    // would cut the form body in two.
    wechat->Answer(1, 200, R"({"openid":"o_9","unionid":"u_9","nickname":"小明 & 朋友","sex":1})");
    hw.Frames(2);
    ASSERT_EQ(Sent("/app/app/common_login"), 1u);
    // The unique id is the unionid u_9, not the openid o_9. reg_type is 1 here, while the Apple
    // login sends 2.
    EXPECT_EQ(LastBody("/app/app/common_login"),
              "platform=6&unique_id=u_9&usr_name=" + engine::PercentEncode("小明 & 朋友") + "&reg_type=1");
    Answer("/app/app/common_login",
           R"({"code":1,"msg":"","data":{"auth":"TOKEN-77","id":"7","uid":"100077","user_id":"7","is_reg":false,"coin":120,"diamond":5,"health":30}})");
    EXPECT_EQ(Net::Public::GetAuth(), "TOKEN-77");
    // The reply carries several ids; the one kept is uid (100077), not id or user_id, which are
    // both 7.
    EXPECT_EQ(Net::Public::GetUserID(), "100077");
    EXPECT_EQ(engine::Prefs::GetString("Auth"), "TOKEN-77");
    const auto& analytics = engine::bridge::TapTapSdk::Current().AnalyticsRecords();
    ASSERT_FALSE(analytics.empty());
    // is_reg is false in the reply, so this counts as a login; the registration test covers the
    // other event.
    EXPECT_EQ(analytics.back().event, "#playerLogin");
    EXPECT_NE(analytics.back().properties.find("\"#currentHealNum\":30"), std::string::npos);

    ASSERT_EQ(Sent("/app/user/get_id_info"), 1u);
    // The identity request already uses the new token, so it must have been set before that
    // request was made.
    EXPECT_EQ(*server->Requests().back().FindHeader("Auth"), "TOKEN-77");
    Answer("/app/user/get_id_info", R"({"code":0,"msg":"请先完成实名认证"})");
    EXPECT_TRUE(Shown("identifyMenu"));
    EXPECT_FALSE(Shown("loginPage/BG/loading"));
    // Searched at the end, after the token has passed through the login reply and a request
    // header.
    EXPECT_FALSE(Logged("TOKEN-77")) << "login replies are logged with the token masked";
    EXPECT_FALSE(Logged("AT-9"));
}

// Raises the Apple callback event directly, so no button or agreement tick is involved. With
// is_reg true the same reply handling has to report a registration instead of a login.
TEST_F(LoginScene, ARegistrationIsReportedAsSuch) {
    OpenPastVersionCheck();
    Quon::Kesh::Events::IOSLogin::IOSLoginCallBackEvent.Emit(std::string("apple-1"), std::string("Ann"));
    hw.Frames(1);
    EXPECT_EQ(LastBody("/app/app/common_login"), "platform=6&unique_id=apple-1&usr_name=Ann&reg_type=2");
    Answer("/app/app/common_login", R"({"code":1,"data":{"auth":"T","uid":"9","is_reg":true}})");
    EXPECT_EQ(engine::bridge::TapTapSdk::Current().AnalyticsRecords().back().event, "#playerRegister");
}

// Covers refusals as well as replies that look like a success but hold no usable token. In none of
// them may a token be kept or the identity check begin.
TEST_F(LoginScene, AFailedLoginShowsTheServersTextAndStoresNothing) {
    struct Case {
        std::string reply;
        std::string toast;
    };
    // Code 1 alone is not enough: an empty auth counts as a failure and shows the msg. An auth of
    // the wrong type, an array here, makes the reply unreadable and gives the general network
    // text.
    const Case cases[] = {
        {R"({"code":1,"msg":"没有令牌","data":{"auth":"","uid":"9"}})", "没有令牌"},
        {R"({"code":0,"msg":"登录失败,参数错误"})", "登录失败,参数错误"},
        // The server's text even when it has none.
        {R"({"code":0,"msg":""})", ""},
        {R"({"code":0})", ""},
        {R"({"code":1,"data":{"auth":["T"]}})", "网络错误导致异常,点击下方确认按钮重试!~"},
    };
    OpenPastVersionCheck();
    for (const Case& c : cases) {
        // The scene is opened once for all cases, so toasts of earlier ones may still be there and
        // just one more is expected.
        const size_t before = Toasts().size();
        Quon::Kesh::Events::IOSLogin::IOSLoginCallBackEvent.Emit(std::string("apple-1"), std::string("Ann"));
        Answer("/app/app/common_login", c.reply);
        ASSERT_EQ(Toasts().size(), before + 1) << c.reply;
        EXPECT_EQ(Toasts().back(), c.toast) << c.reply;
        EXPECT_TRUE(Net::Public::GetAuth().empty()) << c.reply;
        EXPECT_FALSE(engine::Prefs::Has("Auth")) << c.reply;
        EXPECT_EQ(Sent("/app/user/get_id_info"), 0u) << c.reply;
        EXPECT_EQ(Scene(), "Login");
    }
}

// Code 0 opens the real-name form, -1 logs the player out, 1 and 3 lead to the hall. A failed
// request decides nothing: the token stays and an alert offers another try.
TEST_F(LoginScene, TheIdentityCheckAnswerDecidesTheNextStep) {
    struct Case {
        std::string reply;  // empty: the request fails
        bool form;
        bool loggedOut;
        std::string alert;
        std::string scene;
    };
    const Case cases[] = {
        {R"({"code":0})", true, false, "", "Login"},
        {R"({"code":-1})", false, true, "", "Login"},
        {"", false, false, "网络错误", "Login"},
        {R"({"code":1})", false, false, "", "Hall"},
        {R"({"code":3})", false, false, "", "Hall"},
    };
    for (const Case& c : cases) {
        engine::Prefs::SetString("Auth", "stored-token");
        // The preference set above survives this, while the memory and the request count of the
        // last case do not.
        NewProcess();
        OpenPastVersionCheck();
        Answer("/app/user/status", R"({"code":1})");
        if (c.reply.empty()) {
            FailRequest("/app/user/get_id_info");
        } else {
            Answer("/app/user/get_id_info", c.reply);
        }
        EXPECT_EQ(Scene(), c.scene) << c.reply;
        // The login node went away with its scene, so the checks below would have nothing to look
        // at.
        if (c.scene == "Hall") continue;
        EXPECT_EQ(Shown("identifyMenu"), c.form) << c.reply;
        EXPECT_EQ(engine::Prefs::Has("Auth"), !c.loggedOut) << c.reply;
        EXPECT_EQ(AlertTitle(), c.alert) << c.reply;
        if (!c.alert.empty()) {
            ASSERT_TRUE(ui.Tap("*/Login/Alert/BG/Button_oneButton"));
            hw.Frames(2);
            // One request from the first attempt and one from the retry; the count starts at zero
            // in each case because NewProcess replaced the transport.
            EXPECT_EQ(Sent("/app/user/get_id_info"), 2u) << "the retry asks again";
        }
    }
}

// Takes the form through a missing field, a network failure, a refusal and a success without
// typing the texts again, which shows that they survive each step.
TEST_F(LoginScene, TheRealNameFormRefusesEmptyFieldsAndSendsWhatWasTyped) {
    engine::Prefs::SetString("Auth", "stored-token");
    OpenPastVersionCheck();
    Answer("/app/user/status", R"({"code":1})");
    Answer("/app/user/get_id_info", R"({"code":0})");
    constexpr const char* kSubmit = "*/identifyMenu/BG/实名验证按钮";
    // Only the name is filled in, so the tap below must be stopped by the form itself and send
    // nothing.
    Type("*/identifyMenu/BG/InputField_realname", "张三");
    ASSERT_TRUE(ui.Tap(kSubmit));
    hw.Frames(2);
    EXPECT_THAT(Toasts(), ElementsAre("请输入完整内容"));
    EXPECT_EQ(Sent("/app/user/check_id"), 0u);

    Type("*/identifyMenu/BG/InputField_userID", "11010519491231002X");
    ASSERT_TRUE(ui.Tap(kSubmit));
    hw.Frames(2);
    ASSERT_EQ(Sent("/app/user/check_id"), 1u);
    // Built once, because the first attempt and the retry must send the same body.
    const std::string sent = "name=" + engine::PercentEncode("张三") + "&idcard=11010519491231002X";
    EXPECT_EQ(LastBody("/app/user/check_id"), sent);

    // A network failure retries the same texts; a refusal keeps the form.
    FailRequest("/app/user/check_id");
    // The alert's button repeats the request with the texts from the failed attempt.
    ASSERT_TRUE(ui.Tap("*/Login/Alert/BG/Button_oneButton"));
    hw.Frames(2);
    EXPECT_EQ(LastBody("/app/user/check_id"), sent);
    Answer("/app/user/check_id", R"({"code":0,"msg":"身份证号码格式错误"})");
    EXPECT_EQ(Toasts().back(), "身份证号码格式错误");
    EXPECT_TRUE(Shown("identifyMenu"));
    EXPECT_EQ(LoginNode().Find("identifyMenu/BG/InputField_userID")->GetComponent<engine::ui::InputField>()->GetText(),
              "11010519491231002X");

    // Submitting again without typing works because the refusal left both fields filled.
    ASSERT_TRUE(ui.Tap(kSubmit));
    Answer("/app/user/check_id", R"({"code":1})");
    EXPECT_EQ(Scene(), "Hall");
    // Checked after the whole exchange, so it covers the retry and both replies as well as the
    // first request.
    EXPECT_FALSE(Logged("11010519491231002X")) << "the identity never reaches a log";
    EXPECT_FALSE(Logged("张三"));
}

TEST_F(LoginScene, WithoutWeChatTheButtonOffersTheDownloadPage) {
    // Set before the scene opens, so it holds from the first moment the page could ask for it.
    engine::Settings::Set("/wechat/installed", false);
    OpenPastVersionCheck();
    TickAndAgree();
    ASSERT_TRUE(ui.Tap(kWeChat));
    EXPECT_EQ(AlertTitle(), "提示");
    // The tick is set, so the missing app is the one thing that keeps the native login from being
    // called.
    EXPECT_EQ(JavaCalls("loginWx"), 0u);
    ASSERT_TRUE(ui.Tap("*/Login/Alert/BG/Button_twoButton/Button_confirm"));
    hw.Frames(2);
    EXPECT_THAT(engine::DeviceBrowser::Current().Opened(), ElementsAre(engine::Settings::String("/wechat/download_url")));
    // Unlike the update alert, this one closes once its button has opened the page.
    EXPECT_EQ(LoginNode().Find("Alert"), nullptr);
}
