/*
 * Drives the WeChat bridge from both ends without a phone. Native answers are injected as messages
 * to the bridge node, its web requests are answered by hand, and the results are collected from
 * the login and share events. A test adds the bridge and runs a frame first, then listens, injects
 * an answer and runs more frames so that messages and replies get through. Settings, the event
 * channels and the module's process state outlive a single node, so the fixture and some tests set
 * or reset them explicitly.
 */
#include "account/Events.h"
#include "account/WeChatModule.h"
#include "platform/bridge/BridgeCallback.h"
#include "platform/bridge/JavaValue.h"
#include "platform/bridge/WeChatStandIn.h"
#include "platform/services/Files.h"
#include "platform/services/Picture.h"
#include "platform/services/Prefs.h"
#include "tests/account/AccountFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <vector>

using Quon::Kesh::Events;
using Quon::Kesh::WeChatModule;
using namespace kesh::test;
using ::testing::ElementsAre;

namespace {

// The two event channels are static while the listeners capture this fixture, so they must be
// taken off before it dies. Otherwise a later test's event would call into a destroyed object.
class WeChatBridge : public AccountFixture {
protected:
    // The settings are in place before a test can add a bridge, since the bridge reads them when
    // it starts.
    WeChatBridge() {
        engine::Settings::Set("/wechat/app_id", "wx0123456789abcdef");
        // Characters that must be encoded in a query.
        engine::Settings::Set("/wechat/app_secret", "s3cr&t=x y");
    }
    // This runs for every test, including those that never called Listen, so Off must accept a
    // listener that was never added.
    ~WeChatBridge() override {
        Events::WXSDK::WXLoginCallBackEvent.Off(tokenListener);
        Events::WXSDK::WXShareCallBackEvent.Off(shareListener);
    }

    // Creates the node under the name that native messages are addressed to, and gives the
    // component its link through Load, as template data would. Callers run a frame afterwards to
    // let it start.
    engine::Node& AddBridge(const std::string& uLink = "https://kesh.example.com/wx/") {
        engine::Node& node = hw.World().CreateRoot("WeChatModule");
        node.AddComponentByName("Quon.Kesh.WeChatModule")->Load({{"u_link", uLink}});
        return node;
    }
    void Listen() {
        Events::WXSDK::WXLoginCallBackEvent.On(tokenListener);
        Events::WXSDK::WXShareCallBackEvent.On(shareListener);
    }
    // Packs the three values the way the Java side sends them and then runs a frame, because the
    // message is delivered by the frame and not by the injection.
    void NativeAnswers(const std::string& funcName, bool result, const std::string& msg) {
        engine::bridge::JavaBridge::InjectCallback("WeChatModule", "wxCallback", {funcName, result, msg});
        hw.Frames(1);
    }

    // The lists are declared before the listeners that fill them, so they are built first and
    // destroyed last.
    std::vector<WeChatModule::AccessTokenRes> tokens;
    std::vector<WeChatModule::wxCallbackStruct> shares;
    Quon::Kesh::EventsBase::EventCallBack<WeChatModule::AccessTokenRes> tokenListener{
        [this](const WeChatModule::AccessTokenRes& r) { tokens.push_back(r); }};
    Quon::Kesh::EventsBase::EventCallBack<WeChatModule::wxCallbackStruct> shareListener{
        [this](const WeChatModule::wxCallbackStruct& r) { shares.push_back(r); }};
};

// Tests compare this text literally with the stored reply, so changing a value here also changes
// the expected ids, the expiry time and the log check on the access token.
constexpr const char* kGoodToken =
    R"({"access_token":"AT-1","expires_in":7200,"refresh_token":"RT-1","openid":"o_test_c1",)"
    R"("scope":"snsapi_userinfo","unionid":"u_test_c1"})";

}  // namespace

TEST_F(WeChatBridge, StartsWeChatWithTheSettingsOnlyWhenEverythingIsThere) {
    struct Case {
        bool installed;
        std::string secret;
        std::string uLink;
        size_t initCalls;
        bool errorLogged;
    };
    const Case cases[] = {
        {true, "s3cr&t=x y", "https://kesh.example.com/wx/", 1, false},
        {false, "s3cr&t=x y", "https://kesh.example.com/wx/", 0, false},  // only asked whether installed
        {true, "", "https://kesh.example.com/wx/", 0, true},
        {true, "s3cr&t=x y", "", 0, true},
    };
    for (const Case& c : cases) {
        // Each start stands for a new process.
        WeChatModule::ResetProcessState();
        // Calls and log are cleared so that the counts below belong to this case alone.
        Bridge().ClearCalls();
        hw.Log().Clear();
        engine::Settings::Set("/wechat/installed", c.installed);
        engine::Settings::Set("/wechat/app_secret", c.secret);
        engine::Node& node = AddBridge(c.uLink);
        hw.Frames(1);
        // The second case makes no initWx call and logs no error either: a phone without WeChat is
        // a normal situation, whereas an empty secret or link is a setup error.
        const auto inits = Bridge().CallsTo(engine::bridge::kWeChatClass, "initWx");
        ASSERT_EQ(inits.size(), c.initCalls) << c.secret << " " << c.uLink;
        if (!inits.empty()) {
            EXPECT_EQ(engine::bridge::TextArg(inits[0].args, 0), "wx0123456789abcdef");
            EXPECT_EQ(engine::bridge::TextArg(inits[0].args, 1), "s3cr&t=x y");
        }
        EXPECT_EQ(Logged("微信登陆 初始化异常!~"), c.errorLogged);
        EXPECT_FALSE(Logged("s3cr&t"));
        // The bridge is removed and a frame is run so that the next case starts with none in the
        // world. A bridge added beside a living one would remove itself instead of starting.
        hw.World().Destroy(node);
        hw.Frames(1);
    }
}

TEST_F(WeChatBridge, ALaterCopyRemovesItselfAndTheFirstKeepsAnswering) {
    engine::Node& first = AddBridge();
    hw.Frames(1);
    for (int reload = 0; reload < 2; ++reload) {
        hw.World().RegisterScene("Elsewhere", [](engine::World&) {});
        // Loading a scene clears ordinary nodes. The first bridge survives because it is
        // persistent, so each AddBridge below makes a real second copy.
        hw.World().LoadScene("Elsewhere");
        hw.Frames(1);
        AddBridge();
        hw.Frames(1);
    }
    int bridges = 0;
    // Adds 1 for each root with the bridge's name, so a copy that failed to remove itself would
    // give 2 or 3.
    for (engine::Node* root : hw.World().Roots()) bridges += root->Name() == "WeChatModule";
    EXPECT_EQ(bridges, 1);
    EXPECT_TRUE(first.IsPersistent());
    // One listener on the request channel: one native login call per request.
    Events::WXSDK::WXLoginEvent.Emit();
    // No frame is run between the event and this check, so the request must reach the native side
    // within Emit itself.
    EXPECT_EQ(JavaCalls("loginWx"), 1u);
    Listen();
    NativeAnswers("wxShareResultCallback", true, "");
    EXPECT_EQ(shares.size(), 1u);
}

TEST_F(WeChatBridge, TheLoginCodeIsExchangedWithEveryQueryValueEncodedAndTheSecretNeverLogged) {
    AddBridge();
    hw.Frames(1);
    Listen();
    Events::WXSDK::WXLoginEvent.Emit();
    hw.Frames(1);  // the stand-in answers with its code
    hw.Frames(1);
    ASSERT_EQ(wechat->Requests().size(), 1u);
    // The secret "s3cr&t=x y" must arrive as s3cr%26t%3Dx%20y. Left raw, its & and = would end the
    // value early and add a parameter of their own.
    EXPECT_EQ(wechat->Request(0).url,
              "https://wx.example.com/sns/oauth2/access_token?appid=wx0123456789abcdef&secret=s3cr%26t%3Dx%20y"
              "&code=" + engine::PercentEncode(engine::bridge::DesktopWeChatLoginCode()) +
                  "&grant_type=authorization_code");
    EXPECT_EQ(wechat->Request(0).FindHeader("Auth"), nullptr) << "the login token never goes to WeChat";
    wechat->Answer(0, 200, kGoodToken);
    hw.Frames(2);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].unionid, "u_test_c1");
    EXPECT_EQ(tokens[0].openid, "o_test_c1");
    EXPECT_EQ(tokens[0].expires_in, 7200);
    // The reply is kept in memory as the exact text received, while the check below proves that it
    // is not written to the preferences.
    EXPECT_EQ(WeChatModule::LastTokenReply(), kGoodToken);
    EXPECT_FALSE(engine::Prefs::Has("AccessToken")) << "tokens stay out of the preference file";
    EXPECT_FALSE(Logged("s3cr")) << "the app secret is never logged";
    EXPECT_FALSE(Logged("AT-1"));
}

// The success row and the server error row use the same body, so the second one shows that the
// status alone can refuse a login. The success row also proves that the listener works, without
// which the empty results would mean nothing.
TEST_F(WeChatBridge, OnlyACompleteErrorFreeTokenReplyLogsIn) {
    AddBridge();
    hw.Frames(1);
    Listen();
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool loggedIn;
    };
    const Case cases[] = {
        {"success", 200, kGoodToken, true},
        {"errcode 0 with a message", 200, R"({"openid":"o","unionid":"u","errcode":0,"errmsg":"ok"})", false},
        {"an error code", 200, R"({"errcode":40029,"errmsg":"invalid code"})", false},
        {"empty unionid", 200, R"({"access_token":"a","openid":"o","unionid":""})", false},
        {"missing openid", 200, R"({"access_token":"a","unionid":"u"})", false},
        {"mistyped field", 200, R"({"openid":"o","unionid":"u","errcode":"0"})", false},
        // Read as 0 once, when the code was cut to 32 bits.
        {"errcode 2^32", 200, R"({"access_token":"a","openid":"o","unionid":"u","errcode":4294967296})", false},
        {"not JSON", 200, "<html>busy</html>", false},
        {"one character", 200, "{", false},
        {"server error", 500, kGoodToken, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        tokens.clear();
        // Each case sends its own code, such as code-3, so FindPending picks that case's request
        // and cannot mistake it for another.
        NativeAnswers("wxLoginResultCallback", true, "code-" + std::to_string(i));
        hw.Frames(1);
        const auto pending = wechat->FindPending("code-" + std::to_string(i));
        ASSERT_TRUE(pending) << c.what;
        wechat->Answer(*pending, c.status, c.body);
        hw.Frames(2);
        EXPECT_EQ(tokens.size(), c.loggedIn ? 1u : 0u) << c.what;
    }
}

TEST_F(WeChatBridge, RefusedLoginsAndBrokenCallbacksChangeNothing) {
    AddBridge();
    hw.Frames(1);
    Listen();
    NativeAnswers("wxLoginResultCallback", false, "user cancelled");
    // In turn: no JSON at all, an object without FuncName, an array instead of an object, and a
    // FuncName of the wrong type.
    const std::string broken[] = {"not json", R"({"result":true,"msg":"c"})", R"([1,2])", R"({"FuncName":7})"};
    for (const std::string& text : broken) {
        // Queued directly, because InjectCallback builds a well-formed message and could not
        // produce these texts.
        hw.World().QueueMessage("WeChatModule", "wxCallback", text);
        hw.Frames(1);
    }
    NativeAnswers("somethingElse", true, "c");
    hw.Frames(2);
    EXPECT_TRUE(wechat->Requests().empty());
    EXPECT_TRUE(tokens.empty());
    EXPECT_TRUE(shares.empty());
}

// The failing listener is added before the fixture's own, so it runs first. Its exception must be
// held back for each listener separately, or the share result would never reach the second one.
TEST_F(WeChatBridge, ShareResultsReachEveryListenerInOrderEvenWhenOneFails) {
    AddBridge();
    hw.Frames(1);
    std::vector<std::string> order;
    Quon::Kesh::EventsBase::EventCallBack<WeChatModule::wxCallbackStruct> failing{
        [&order](const WeChatModule::wxCallbackStruct&) {
            order.push_back("menu");
            throw std::runtime_error("menu is gone");
        }};
    Events::WXSDK::WXShareCallBackEvent.On(failing);
    Listen();
    NativeAnswers("wxShareResultCallback", false, "share failed: 3");
    // The listener and the list it writes to are locals of this test, so it must leave the static
    // channel before they go out of scope.
    Events::WXSDK::WXShareCallBackEvent.Off(failing);
    EXPECT_THAT(order, ElementsAre("menu"));
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_FALSE(shares[0].result);
    EXPECT_EQ(shares[0].msg, "share failed: 3");
}

TEST_F(WeChatBridge, APictureShareSharesOnlyRealPictures) {
    AddBridge();
    hw.Frames(1);
    WeChatModule::IsInstallWx();
    Listen();
    std::string png;
    {
        // The picture needs four bytes for each pixel, 16 x 12 x 4 = 768. It is saved and read
        // back to get real PNG bytes, under a name the module does not use.
        const engine::Picture picture(16, 12, std::vector<std::uint8_t>(16 * 12 * 4, 200));
        const auto scratch = hw.DataDir() / "scratch.png";
        ASSERT_EQ(picture.SavePng(scratch.string()), "");
        png = *engine::Files::ReadFile(scratch);
    }
    struct Case {
        const char* what;
        bool fail;
        std::string body;
        bool shared;
        std::string failure;
    };
    const Case cases[] = {
        {"a picture", false, png, true, ""},
        {"a web page", false, "<html>not here</html>", false, "下载的不是图片文件!"},
        {"no answer", true, "", false, "Couldn't connect to server"},
    };
    for (const Case& c : cases) {
        shares.clear();
        Bridge().ClearCalls();
        WeChatModule::ShareUrlImageWx("https://img.example.com/pic.png", WeChatModule::ShareType::Moments);
        hw.Frames(1);
        // Requests of earlier cases stay in the list, so the one just made is the last: with three
        // requests it has index 2.
        const size_t last = wechat->Requests().size() - 1;
        if (c.fail) {
            wechat->Fail(last);
        } else {
            wechat->Answer(last, 200, c.body);
        }
        hw.Frames(2);
        const auto calls = Bridge().CallsTo(engine::bridge::kWeChatClass, "shareImageWx");
        ASSERT_EQ(calls.size(), c.shared ? 1u : 0u) << c.what;
        // The download goes to a temporary name first, and that file must be gone after each
        // outcome, including a download that never got an answer.
        EXPECT_FALSE(std::filesystem::exists(hw.DataDir() / "temp_shareImageWx.png")) << c.what;
        if (c.shared) {
            EXPECT_EQ(engine::bridge::TextArg(calls[0].args, 0), (hw.DataDir() / "shareImageWx.png").string());
            EXPECT_EQ(engine::bridge::IntArg(calls[0].args, 1), 1);
            EXPECT_EQ(shares.size(), 1u) << "the stand-in reports the share";
        } else {
            // No native call was made, so the module itself has to report the failure. It uses the
            // same event and FuncName as a native result, which lets a waiting page handle both
            // alike.
            ASSERT_EQ(shares.size(), 1u) << c.what;
            EXPECT_FALSE(shares[0].result);
            EXPECT_EQ(shares[0].FuncName, "wxShareResultCallback");
            EXPECT_EQ(shares[0].msg, c.failure);
        }
    }
    // The web page stayed under the final name, as the share overwrote it.
    EXPECT_EQ(*engine::Files::ReadFile(hw.DataDir() / "shareImageWx.png"), "<html>not here</html>");
}
