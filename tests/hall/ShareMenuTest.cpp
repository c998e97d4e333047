// The share menu: what it shares, which WeChat results it acts on, and the
// reward panel after the server counted the share.

#include "tests/hall/HallFixture.h"

#include "account/Events.h"
#include "account/WeChatModule.h"
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/JavaBridge.h"
#include "hall/hall_shareMenu.h"
#include "platform/services/Settings.h"

#include <gmock/gmock.h>

using hall_test::HallFixture;
using ::testing::Contains;
using Quon::Kesh::WeChatModule;

namespace {

// Follows a share from the server's contents to the reward, with the Java bridge and the WeChat
// callback standing in for the real app. Tapping the share button records a bridge call, an
// emitted event plays the answer, and a success makes the menu report to the server, whose reply
// opens the reward panel. The order matters: a result counts only after this menu has started a
// share, and only the first result after it.
const std::string kMenu = "Canvas/shareMenu";
const std::string kReward = "Canvas/shareMenu/shareRewardMenu/BG/";

// The reward type counts from 0 while the icons count from 1, so type 1 with value 200 appears as
// "200" under showIcon2. The two links differ so that a test can tell which one was shared.
std::string Contents(int type, int value) {
    return engine::json::Json{{"code", 1},
                              {"msg", ""},
                              {"data",
                               {{"wechat",
                                 {{"title", "来玩"},
                                  {"summary", "一起收集星星"},
                                  {"target_url", "https://game.example.com/app/app/share"},
                                  {"share_url", "https://game.example.com/app/app/share?from=hall"},
                                  {"reward", {{"type", type}, {"value", value}}}}}}}}
        .dump();
}

// Emits the event directly, so a test chooses when a result arrives, how often, and whether a
// share was started before it.
void WeChatAnswers(bool result) {
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Emit(
        WeChatModule::wxCallbackStruct{"wxShareResultCallback", result, result ? "" : "cancelled"});
}

}  // namespace

class ShareMenuTest : public HallFixture {
protected:
    // Passing an empty string leaves the request for the contents unanswered, which puts the menu
    // in the state before the server has replied. Otherwise the reply is delivered before the menu
    // is opened.
    void OpenMenu(const std::string& contents) {
        OpenLobby();
        // The ranking asks for its own contents with the player's id; this menu's ask has no form.
        if (!contents.empty()) AnswerForm("/app/app/get_share_contents", "", contents);
        ASSERT_TRUE(ui_.Tap("Canvas/sidebar/sidebarBtn"));
        hw_.Seconds(0.6f);
        ASSERT_TRUE(ui_.Tap("Canvas/sidebar/btnNode/shareBtn"));
        hw_.Seconds(0.6f);
        ASSERT_TRUE(Shown(kMenu + "/BG/Button_fenxiang"));
    }

    // The texts of the last WeChat link share: url, title, description.
    std::vector<std::string> LastShare() {
        const auto calls = engine::bridge::JavaBridge::Current().CallsTo(engine::bridge::kWeChatClass, "shareUrlWx");
        // An empty list means no share reached the bridge; the test without WeChat relies on this.
        if (calls.empty()) return {};
        const auto& args = calls.back().args;
        return {engine::bridge::TextArg(args, 0), engine::bridge::TextArg(args, 1), engine::bridge::TextArg(args, 2)};
    }
};

TEST_F(ShareMenuTest, SharesTheServersLinkAndShowsTheRewardOnceCounted) {
    OpenMenu(Contents(1, 200));
    ASSERT_TRUE(ui_.Tap(kMenu + "/BG/Button_fenxiang"));
    EXPECT_THAT(LastShare(), ::testing::ElementsAre("https://game.example.com/app/app/share?from=hall", "来玩",
                                                    "一起收集星星"));
    WeChatAnswers(true);
    hw_.Frames(2);
    WeChatAnswers(true);  // a second result for the same share is not reported
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/game/share_success"), 1);
    AnswerCode("/app/game/share_success", 1);
    hw_.Seconds(0.6f);
    EXPECT_FALSE(Shown(kReward + "showLayout/showIcon1"));
    EXPECT_EQ(TextAt(kReward + "showLayout/showIcon2/numText"), "200");
    EXPECT_FALSE(Shown(kReward + "showLayout/showIcon3"));

    // A refresh of the hearts may already be waiting from earlier. It is answered first and the
    // count taken afterwards, so that the difference of one belongs to the confirm button alone.
    if (HasPending("/app/user/new_health")) Answer("/app/user/new_health", R"({"code":1,"msg":"","data":{"health":30}})");
    const int asked = Sent("/app/user/new_health");
    ASSERT_TRUE(ui_.Tap(kReward + "confirmrewardBtn"));
    // A quick second tap must not ask for the hearts again, so the expected count stays at asked +
    // 1.
    ui_.Tap(kReward + "confirmrewardBtn");
    EXPECT_EQ(Sent("/app/user/new_health"), asked + 1) << "the hearts are refreshed once";
    hw_.Seconds(0.6f);
    EXPECT_FALSE(Shown(kMenu));
}

TEST_F(ShareMenuTest, BeforeTheContentsArriveTheLandingPageIsShared) {
    // Set before the menu opens, so the fallback link is known by the time the share button is
    // tapped.
    engine::Settings::Set("/share/landing_url", "https://www.example.com/app/app/share");
    OpenMenu("");
    ASSERT_TRUE(ui_.Tap(kMenu + "/BG/Button_fenxiang"));
    EXPECT_THAT(LastShare(), ::testing::ElementsAre("https://www.example.com/app/app/share", "Plumora",
                                                    std::string(hall_shareMenu::kFallbackSummary)));
}

TEST_F(ShareMenuTest, OnlyASuccessfulResultOfItsOwnShareIsReported) {
    OpenMenu(Contents(0, 5));
    // No share has been started from this menu yet, so even a successful result must not be
    // reported.
    WeChatAnswers(true);  // a share some other screen started
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/game/share_success"), 0);

    ASSERT_TRUE(ui_.Tap(kMenu + "/BG/Button_fenxiang"));
    // The failed result uses up this menu's share. Were it left waiting, the success that follows
    // would be reported and could earn a reward for a share made elsewhere.
    WeChatAnswers(false);
    hw_.Frames(2);
    WeChatAnswers(true);  // a later share elsewhere does not count for this one
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/game/share_success"), 0);
}

TEST_F(ShareMenuTest, ARewardTypeOutsideTheThreeShowsNoIcon) {
    // With valid types 0 to 2, these are the values just outside either end. Taken as icon numbers
    // they would give 4 and 0, neither of which exists.
    for (const int type : {3, -1}) {
        SCOPED_TRACE(type);
        OpenMenu(Contents(type, 9));
        ASSERT_TRUE(ui_.Tap(kMenu + "/BG/Button_fenxiang"));
        WeChatAnswers(true);
        hw_.Frames(2);
        AnswerCode("/app/game/share_success", 1);
        hw_.Seconds(0.6f);
        // The panel must still open with its confirm button, so that an unknown type leaves the
        // player a way to close it.
        ASSERT_TRUE(Shown(kReward + "confirmrewardBtn"));
        for (int k = 1; k <= 3; ++k) EXPECT_FALSE(Shown(kReward + "showLayout/showIcon" + std::to_string(k)));
    }
}

TEST_F(ShareMenuTest, NoWeChatToastsAndARefusedReportShowsNoReward) {
    // With WeChat absent, the tap has to end in a toast and make no bridge call.
    engine::Settings::Set("/wechat/installed", false);
    OpenMenu(Contents(0, 5));
    ASSERT_TRUE(ui_.Tap(kMenu + "/BG/Button_fenxiang"));
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("未识别到微信应用程序，请配合微信使用"));
    EXPECT_TRUE(LastShare().empty());

    // The setting changes while the menu stays open, and the next tap must go through, so the
    // check for WeChat has to happen at each tap and not once on opening.
    engine::Settings::Set("/wechat/installed", true);
    ASSERT_TRUE(ui_.Tap(kMenu + "/BG/Button_fenxiang"));
    WeChatAnswers(true);
    hw_.Frames(2);
    // WeChat reported success here, but the server has the last word: code 0 brings its message as
    // a toast and keeps the reward panel closed.
    AnswerCode("/app/game/share_success", 0, "今日分享奖励已领取");
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("今日分享奖励已领取"));
    EXPECT_FALSE(Shown(kReward + "confirmrewardBtn"));
}
