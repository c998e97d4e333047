/*
 * Feeds server replies to the checker in NetMgr::CallBack and compares its verdict, the toast or
 * alert the player sees, and the log. The verdict tells a caller whether to go on, while the
 * message to the player is a side effect on the current scene's Canvas. The checker also keeps
 * static state, such as IsTips, that outlives a scene, so tables whose rows could affect each
 * other reset it and, where popups matter, load a new scene. The fixture's helpers look nodes up
 * again on each call because loading a scene replaces them.
 */
#include "foundation/AnimationMgr.h"
#include "foundation/Get_User_Gold.h"
#include "foundation/NetMgr.h"
#include "foundation/common_toastMenu.h"
#include "platform/services/HttpForm.h"
#include "tests/popups/PopupFixture.h"

#include <vector>

namespace popups_test {
namespace {

using ReplyText = std::string;

// Serialized by ResData itself, so the tests use the same envelope as that type writes and follow
// any change to its ToJson.
const ReplyText kNetworkFailure = Quon::Kesh::Net::ResData{"Couldn't connect to server", -200}.ToJson();

class NetMgrTest : public PopupFixture {
protected:
    // "Login" is where the alert's button leads. "Other" has a root that is also named Canvas, so
    // Host() and the popups find a host after the scene has changed.
    NetMgrTest() {
        World().RegisterScene("Login", [](engine::World& w) { w.CreateRoot("LoginRoot"); });
        World().RegisterScene("Other", [](engine::World& w) {
            engine::Node& c = w.CreateRoot("Canvas");
            c.AddComponent<engine::ui::Canvas>();
            c.AddComponent<engine::ui::CanvasScaler>();
        });
    }
    engine::Node* Host() { return World().Find("Canvas"); }
    // Gives null when there is no host, no alert, or one that is inactive, so a closed alert
    // counts as none.
    engine::Node* Alert() {
        engine::Node* host = Host();
        engine::Node* alert = host ? host->Find("Alert") : nullptr;
        return alert && alert->ActiveSelf() ? alert : nullptr;
    }
    // Empty when no alert is up, which matches the "" that the case table uses for none.
    std::string AlertText() { return Alert() ? TextAt(*Alert(), "BG/tipText") : std::string(); }
    // The toasts queued or shown since the start, oldest first.
    std::vector<std::string> Toasts() {
        // Runs a frame first so that a toast just asked for gets its view. Time therefore moves on
        // with each call.
        Frames(1);
        std::vector<std::string> out;
        engine::Node* layer = Host() ? Host()->Find("toastMenu") : nullptr;
        if (!layer) return out;
        for (const auto& view : layer->GetComponent<common_toastMenu>()->toastList) {
            // An inactive view in the list is not on screen, so its text is left out.
            if (view->ActiveSelf()) out.push_back(TextAt(*view, "Text"));
        }
        return out;
    }
};

// Code 1 passes silently, 0 toasts its message, and the other codes raise a single alert. An alert
// already up keeps its text, except that code -1 puts its own message into it; with no alert open,
// -1 shows the fixed login text and its message is not used.
TEST_F(NetMgrTest, EveryCodeButOneIsToldToThePlayerOnce) {
    struct Case {
        const char* name;
        std::vector<ReplyText> replies;
        std::vector<bool> results;
        std::vector<std::string> toasts;
        std::string alert;  // "" = none
    };
    const std::vector<Case> cases = {
        {"success with a message", {R"({"code":1,"msg":"ok"})"}, {true}, {}, ""},
        {"success without one", {R"({"code":1,"data":{"x":1}})"}, {true}, {}, ""},
        {"refusal", {R"({"code":0,"msg":"钻石不足"})"}, {false}, {"钻石不足"}, ""},
        {"network failure", {kNetworkFailure}, {false}, {}, "网络异常,请重新登入"},
        {"another code", {R"({"code":5,"msg":"x"})"}, {false}, {}, "登入失效,请重新登入"},
        {"expired login, no alert open", {R"({"code":-1,"msg":"过期"})"}, {false}, {}, "登入失效,请重新登入"},
        {"two network failures: one alert", {kNetworkFailure, kNetworkFailure}, {false, false}, {}, "网络异常,请重新登入"},
        {"a code while open changes nothing", {kNetworkFailure, R"({"code":7,"msg":"x"})"}, {false, false}, {},
         "网络异常,请重新登入"},
        {"expired login while open: its message in the same alert", {kNetworkFailure, R"({"code":-1,"msg":"请重新登录"})"},
         {false, false}, {}, "请重新登录"},
        {"a refusal while open still toasts", {kNetworkFailure, R"({"code":0,"msg":"稍后再试"})"}, {false, false},
         {"稍后再试"}, "网络异常,请重新登入"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene and checker per case.
        NetMgr::CallBack::ResetProcessState();
        World().LoadScene("Other");
        Frames(1);
        std::vector<bool> results;
        // The replies of a row share one scene and one checker state, which is what lets the
        // second reply meet the alert raised by the first.
        for (const ReplyText& reply : c.replies) results.push_back(NetMgr::CallBack::IsNoError(reply));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(AlertText(), c.alert);
        // The flag has to agree with the screen: set while an alert is up, clear after a success
        // or a refusal.
        EXPECT_EQ(NetMgr::CallBack::IsTips, !c.alert.empty());
        if (!c.alert.empty()) {
            EXPECT_EQ(TextAt(*Alert(), "BG/title"), "错误");
            EXPECT_TRUE(Alert()->Find("BG/Button_oneButton")->ActiveSelf()) << "one button only";
        }
    }
}

TEST_F(NetMgrTest, TheAlertButtonLogsOutAndOpensLogin) {
    // Gives the logout something to clear; otherwise the empty checks below would prove nothing.
    Quon::Kesh::Net::Public::SetAuth("token", "42");
    EXPECT_FALSE(NetMgr::CallBack::IsNoError(kNetworkFailure));
    // Lets the alert's opening finish, since the panel has scale 0 for the first half second.
    Seconds(0.8f);
    ASSERT_TRUE(driver.Tap("Canvas/Alert/BG/Button_oneButton"));
    EXPECT_FALSE(NetMgr::CallBack::IsTips);
    EXPECT_EQ(Quon::Kesh::Net::Public::GetAuth(), "");
    EXPECT_EQ(Quon::Kesh::Net::Public::GetUserID(), "");
    // The flag and the login data are cleared during the tap itself, while the change of scene is
    // checked a frame later.
    Frames(1);
    EXPECT_EQ(World().ActiveScene(), "Login");
}

// The alert goes without its button being pressed, so the code behind that button has no chance to
// clear IsTips. The checker must notice by itself that the alert is gone, or later failures would
// stay untold.
TEST_F(NetMgrTest, AnAlertGoneWithItsSceneNoLongerSilencesFailures) {
    EXPECT_FALSE(NetMgr::CallBack::IsNoError(kNetworkFailure));
    ASSERT_NE(Alert(), nullptr);
    World().LoadScene("Other");  // e.g. a game returning to the hall
    Frames(1);
    EXPECT_FALSE(NetMgr::CallBack::IsNoError(R"({"code":-1,"msg":"过期"})"));
    ASSERT_NE(Alert(), nullptr) << "the next failure is told in the new scene";
    // The fixed text, not the reply's own message, shows that the checker took this as a first
    // alert and not as an update of an open one.
    EXPECT_EQ(AlertText(), "登入失效,请重新登入");
}

TEST_F(NetMgrTest, AReplyThatCannotBeReadIsAFailureThatIsLoggedNotShown) {
    const std::vector<std::pair<const char*, ReplyText>> cases = {
        {"an HTML page", "<html><body>502 Bad Gateway</body></html>"},
        {"empty", ""},
        {"a JSON array", "[1,2]"},
        {"no code", R"({"msg":"hi","token":"secret"})"},
        {"a code that is no number", R"({"code":"abc"})"},
    };
    for (const auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        // Cleared for each row so that the count below belongs to this reply alone.
        hw.Log().Clear();
        EXPECT_FALSE(NetMgr::CallBack::IsNoError(reply));
        EXPECT_EQ(hw.Log().Count(engine::LogLevel::Error), 1u);
        // Has its effect in the "no code" row, whose reply carries that word as a token.
        EXPECT_FALSE(hw.Log().Contains("secret")) << "reply texts stay out of the log";
        EXPECT_TRUE(Toasts().empty());
        EXPECT_EQ(Alert(), nullptr);
    }
}

// Read parses the text once into a typed reply, and IsNoError then takes that object instead of
// the text. A missing code makes the whole reply unreadable, even when its data could be parsed.
TEST_F(NetMgrTest, AReplyReadOnceGivesTheCheckerItsEnvelopeAndTheCallerItsData) {
    struct Case {
        const char* name;
        ReplyText reply;
        bool readable;
        bool goesOn;
        int coin;
    };
    // The first row sends coin as the string "250" and expects the number 250. In the unreadable
    // rows goesOn and coin are not compared, because the loop moves on first.
    const Case cases[] = {
        {"success", R"({"code":1,"msg":"","data":{"coin":"250","diamond":3}})", true, true, 250},
        {"refusal", R"({"code":0,"msg":"稍后再试","data":{"coin":9}})", true, false, 9},
        {"no code", R"({"msg":"hi","data":{"coin":9}})", false, false, 0},
        {"not JSON", "<html>502</html>", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetMgr::CallBack::ResetProcessState();
        hw.Log().Clear();
        const auto gold = NetMgr::CallBack::Read<Hall_Net::Get_User_Gold>(c.reply);
        ASSERT_EQ(gold.has_value(), c.readable);
        EXPECT_EQ(hw.Log().Count(engine::LogLevel::Error), c.readable ? 0u : 1u);
        if (!gold) continue;
        EXPECT_EQ(gold->data.coin, c.coin);
        EXPECT_EQ(NetMgr::CallBack::IsNoError(*gold), c.goesOn);
    }
    // Checked once after the loop: of the two replies that reach the checker, the success shows
    // nothing and the refusal leaves one toast.
    EXPECT_EQ(Toasts(), std::vector<std::string>{"稍后再试"}) << "the envelope read with the data is checked as the text is";
}

// An unreadable reply must still reach the caller's callback and come back as false, or the caller
// would stay busy for good.
TEST_F(NetMgrTest, ACallerGetsItsButtonsBackAfterAnUnreadableReply) {
    bool busy = true;
    Quon::Kesh::Net::Post("/app/game/start", engine::HttpForm{}, [&busy](const std::string& reply) {
        if (!NetMgr::CallBack::IsNoError(reply)) {
            busy = false;
            return;
        }
    });
    // The request has to start before it can be answered, and the frame after the reply gives the
    // callback its turn.
    Frames(1);
    Reply("/app/game/start", "<html>maintenance</html>");
    Frames(1);
    EXPECT_FALSE(busy);
}

}  // namespace
}  // namespace popups_test

namespace popups_test {
namespace {

// A host whose popup layers were made from damaged templates: the reply
// checker still answers (and its caller goes on) with an error line instead
// of an exception thrown into the caller's reply handling.
TEST_F(NetMgrTest, DamagedPopupLayersAreLoggedAndTheCheckerStillAnswers) {
    struct Case {
        const char* name;
        const char* layer;  // made empty under the host, so the template's children are missing
        ReplyText reply;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"toast layer without its view", "toastMenu", R"({"code":0,"msg":"钻石不足"})", "toastTip"},
        {"alert without its panel", "Alert", kNetworkFailure, "BG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetMgr::CallBack::ResetProcessState();
        World().LoadScene("Other");
        Frames(1);
        // Added after the scene is loaded, since loading replaces the host, and before the check,
        // so that the checker finds this empty layer under the name it looks for.
        Host()->AddChild(c.layer);
        hw.Log().Clear();
        // Starts as true so that the false expected below can come from nothing but the call.
        bool result = true;
        EXPECT_NO_THROW(result = NetMgr::CallBack::IsNoError(c.reply));
        EXPECT_FALSE(result);
        EXPECT_TRUE(hw.Log().Contains(c.logged));
        // The next second of frames must not keep failing on the same layer.
        Seconds(2.0f);
        // Counts from the Clear above, so the error logged by the call itself is already the one
        // allowed, and the frames since then may add none.
        EXPECT_LE(hw.Log().Count(engine::LogLevel::Error), 1u);
    }
}

}  // namespace
}  // namespace popups_test
