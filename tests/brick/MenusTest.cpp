// The play screen's menus acting as a player: fail (revive for diamonds,
// share to revive, give up), pause (switches, restart, back home) and win
// (the reward flight after the end report's reply).

#include "tests/brick/BrickFixture.h"

#include "account/Events.h"
#include "account/WeChatModule.h"
#include "brick/Ball.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "brick/SoundsHandle.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

using namespace Quon::DZK;
using brick_test::BrickFixture;
using brick_test::LevelJson;
using ::testing::Contains;

namespace {

constexpr const char* kOk = R"({"code":1,"msg":"","data":{}})";
constexpr const char* kFail = "*/Canvas/Menu/闯关失败菜单/failMenu/";
constexpr const char* kPause = "*/Canvas/Menu/暂停菜单/";

class Menus : public BrickFixture {
protected:
    void Play() {
        OpenGame();
        PlayLevel(LevelJson({{0, 0}, {5, 5}}));
        StartPlay();
    }
    // Calls the ball's trigger handler directly with the bottom wall's name, so the tests need not
    // wait for a real fall.
    void LoseTheBall() {
        engine::physics::Contact2D contact;
        contact.name = "Wall-Bottom";
        OnlyBall().OnTriggerEnter2D(contact);
        hw_.Frames(2);
        // A failed ASSERT in a helper returns from the helper only, and the calling test goes on.
        ASSERT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::NotHaveBall);
    }
    std::string TextAt(const std::string& path) const {
        engine::Node* node = hw_.Find(path);
        auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
        // A missing node or text gives a marker that matches no expected price, so the comparison
        // fails readably without touching a null pointer.
        return text ? text->GetText() : "<none>";
    }
    // Two frames after the press let the menus open, close or change state before the test looks
    // again.
    void Tap(const std::string& path) {
        ASSERT_TRUE(ui_.Tap(path)) << path;
        hw_.Frames(2);
    }
    // Whether a switch group of the pause menu shows its on or off button.
    bool Shown(const std::string& group, const std::string& state) const {
        // The box around both buttons has the same name as the button for on, so Sound_Switch_On
        // appears twice in a row in the path that TheSwitchesShowAndStoreTheirSettings taps.
        engine::Node* box = hw_.Find("DZK_Game/Playing/Canvas/Menu/暂停菜单/BG/Switches/" + group + "_Switch_On");
        engine::Node* button = box ? box->Find(group + "_Switch_" + state) : nullptr;
        return button && button->ActiveSelf();
    }
    void Pause() {
        Tap("*/toplevel/暂停按钮");
        ASSERT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Suspend);
        hw_.Frames(1);
    }
};

TEST_F(Menus, TheRevivePriceComesFromTheServerOrReadsNaN) {
    Play();
    LoseTheBall();
    // The price comes as a string, not as a JSON number.
    Answer("/app/game/get_revice_number", R"({"code":1,"msg":"","data":{"number":"20"}})");
    EXPECT_EQ(TextAt(std::string(kFail) + "Button_twoButton/闯关失败Button/Text/icon/cost"), "20");
    Playing::haveFailShare = false;
    // Leaving the fail state and entering it again opens a new fail menu, which asks for the price
    // once more.
    GameStateNotice::SetGameState(EnumGameState::Running);
    GameStateNotice::SetGameState(EnumGameState::NotHaveBall);
    hw_.Frames(2);
    Answer("/app/game/get_revice_number", R"({"code":0,"msg":"稍后再试","data":{}})");
    EXPECT_EQ(TextAt(std::string(kFail) + "Button_twoButton/闯关失败Button/Text/icon/cost"), "NaN");
    EXPECT_THAT(Toasts(), Contains("稍后再试"));
}

TEST_F(Menus, ReviveSendsOneRequestPerPressAndRestoresPlayWithABall) {
    Play();
    LoseTheBall();
    const std::string revive = std::string(kFail) + "Button_twoButton/闯关失败Button";
    Tap(revive);
    // The second press comes before the reply, while the first request is still open, and must not
    // send or charge again.
    Tap(revive);
    ASSERT_EQ(Sent("/app/game/revive"), 1);
    Answer("/app/game/revive", kOk);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
    EXPECT_EQ(hw_.Find("*/Canvas/Menu/闯关失败菜单"), nullptr);
    EXPECT_EQ(Balls().size(), 1u);
}

TEST_F(Menus, ARefusedReviveOpensTheStoreAndTheNextPressAsksAgain) {
    Play();
    LoseTheBall();
    const std::string revive = std::string(kFail) + "Button_twoButton/闯关失败Button";
    Tap(revive);
    Answer("/app/game/revive", R"({"code":0,"msg":"钻石不足","data":{}})");
    EXPECT_NE(hw_.Find("GameCanvas/Canvas/pubstoreMenu"), nullptr);
    EXPECT_THAT(Toasts(), Contains("钻石不足"));
    engine::Destroy(hw_.Get("GameCanvas/Canvas/pubstoreMenu"));  // the player closes the store
    hw_.Frames(1);
    Tap(revive);
    // The refusal has to release the button again. If it stayed locked after the first press, the
    // count would still be 1.
    EXPECT_EQ(Sent("/app/game/revive"), 2);
}

TEST_F(Menus, OnlyAShareThisMenuStartedRevives) {
    Play();
    LoseTheBall();
    using Share = Quon::Kesh::WeChatModule::wxCallbackStruct;
    // A share from elsewhere (or before the button) gives nothing.
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Emit(Share{"wxShareResultCallback", true, ""});
    hw_.Frames(1);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::NotHaveBall);
    Tap(std::string(kFail) + "Button_twoButton/闯关失败_分享按钮");
    // The failed share leaves the menu waiting: the successful callback below revives without
    // another press of the button.
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Emit(Share{"wxShareResultCallback", false, ""});
    hw_.Frames(1);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::NotHaveBall) << "a failed share";
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Emit(Share{"wxShareResultCallback", true, ""});
    hw_.Frames(2);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
    // The share is offered once per attempt.
    LoseTheBall();
    hw_.Frames(1);
    engine::Node* share =
        hw_.Get("DZK_Game/Playing/Canvas/Menu/闯关失败菜单").Find("failMenu/Button_twoButton/闯关失败_分享按钮");
    ASSERT_NE(share, nullptr);
    EXPECT_FALSE(share->ActiveSelf());
}

TEST_F(Menus, RestartFromThePauseSendsOneStartAndBeginsANewAttempt) {
    Play();
    Pause();
    Tap(std::string(kPause) + "BG/暂停_Button_Reset");
    ASSERT_TRUE(ui_.Tap(std::string(kPause) + "重新开始菜单/BG/重新开始菜单restartBtn"));
    // Both taps come without a frame between them, as in a quick double press. The second result
    // is not checked, because the button may no longer take it.
    ui_.Tap(std::string(kPause) + "重新开始菜单/BG/重新开始菜单restartBtn");
    hw_.Frames(2);
    ASSERT_EQ(Sent("/app/game/start"), 1);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Suspend) << "until the reply";
    Answer("/app/game/start", kOk);
    hw_.Frames(2);
    // A new attempt starts at the start panel in BuyProp and not straight in play.
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::BuyProp);
}

TEST_F(Menus, BackHomeFromThePauseReportsALossOnceSuspendsAndLoadsTheLobby) {
    Play();
    Pause();
    Tap(std::string(kPause) + "BG/暂停_Button_Exit");
    const std::string confirm = std::string(kPause) + "回到首页提示/BG/回到首页Button_confirm";
    ASSERT_TRUE(ui_.Tap(confirm));
    // A second press in the same frame must not report the loss twice.
    ui_.Tap(confirm);
    EXPECT_EQ(Sent("/app/game/end"), 1);
    EXPECT_EQ(LastBody("/app/game/end"), "game_id=5&level_id=2&status=0&score=0&stars=0");
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Suspend);
    // The report is never answered in this test, so the lobby has to load without waiting for the
    // reply.
    hw_.Frames(3);
    EXPECT_NE(hw_.Find("HallStub"), nullptr);
    EXPECT_THAT(Tracked(), Contains("#quit_level"));
}

TEST_F(Menus, TheSwitchesShowAndStoreTheirSettings) {
    Play();
    Pause();
    EXPECT_TRUE(Shown("Sound", "On"));
    Tap(std::string(kPause) + "BG/Switches/Sound_Switch_On/Sound_Switch_On");
    EXPECT_FALSE(SoundsHandle::GetOpenEffect());
    Tap(std::string(kPause) + "BG/暂停_Button_Close");
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
    // Opening the menu again shows whether the switch follows the stored setting and not just the
    // last press.
    Pause();
    EXPECT_TRUE(Shown("Sound", "Off"));
    EXPECT_FALSE(Shown("Sound", "On"));
    EXPECT_TRUE(Shown("Music", "On"));
    EXPECT_FALSE(hw_.Get("DZK_Game/Playing/Canvas/Menu/暂停菜单/BG/Switches").Find("Human_Switch_On")->ActiveSelf())
        << "the voice switch is not offered";
}

TEST_F(Menus, TheWinMenusRewardFlightWaitsForTheEndReportsReply) {
    OpenGame();
    StartPlay();
    hw_.Seconds(8.0f);
    ASSERT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::End);
    ASSERT_NE(hw_.Find("*/Canvas/Menu/闯关成功菜单"), nullptr);
    Tap("*/Canvas/Menu/闯关成功菜单/winMenu/闯关成功Button_Close");
    // Closing twice before the reply is harmless: the flight has not begun, and the single answer
    // below starts it.
    Tap("*/Canvas/Menu/闯关成功菜单/winMenu/闯关成功Button_Close");
    EXPECT_EQ(hw_.Get("GameCanvas/Canvas").Find("Award"), nullptr) << "the report is not answered yet";
    Answer("/app/game/end", kOk);
    EXPECT_NE(hw_.Get("GameCanvas/Canvas").Find("Award"), nullptr);
}

}  // namespace

namespace {

TEST_F(Menus, TheTwoPageTutorialHidesItsFirstPageThenStartsPlay) {
    OpenGame();
    nlohmann::json level = LevelJson({{0, 0}});
    level["HasGuide"] = true;
    // GuideID counts from 0 and the node names from 1, so 5 opens Guide6.
    level["GuideID"] = 5;
    PlayLevel(level);
    // The start button leads to Guide here and not to Running, because the level has a tutorial.
    Tap("*/购买道具/BG/startBtn_jinruyouxi");
    ASSERT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Guide);
    ASSERT_NE(hw_.Find("*/Canvas/Menu/Guide6"), nullptr);
    // The overlay marked (1) lies first in the order of presses. Its press removes just that page
    // and keeps the game in Guide; the second press starts play.
    Tap("*/Guide6/Canvas/Guide/遮罩 (1)");
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Guide);
    EXPECT_EQ(hw_.Find("*/Guide6/Canvas/Guide/遮罩 (1)"), nullptr);
    Tap("*/Guide6/Canvas/Guide/遮罩");
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
    EXPECT_EQ(hw_.Find("*/Canvas/Menu/Guide6"), nullptr);
}

}  // namespace

namespace {

TEST_F(Menus, ARetryAlertClosesOnItsPressAndAsksAgain) {
    Play();
    LoseTheBall();
    // The body is not JSON, so the reply cannot be read, and the game offers a retry instead of a
    // price.
    Answer("/app/game/get_revice_number", "<html>busy</html>");
    ASSERT_NE(hw_.Find("GameCanvas/Canvas/Alert"), nullptr);
    Tap("GameCanvas/Canvas/Alert/BG/Button_oneButton");
    EXPECT_EQ(hw_.Find("GameCanvas/Canvas/Alert"), nullptr);
    hw_.Frames(2);
    // The first request and the one repeated by the press.
    EXPECT_EQ(Sent("/app/game/get_revice_number"), 2);
}

}  // namespace
