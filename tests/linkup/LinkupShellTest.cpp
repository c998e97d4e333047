// The resume file across an interruption, the shell's panels and requests,
// and the props, as a player meets them.

#include "tests/linkup/LinkupFixture.h"

#include "account/Events.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "tiles/linkup/CountdownTimer.h"
#include "tiles/linkup/DrawLine.h"
#include "tiles/linkup/Fruit.h"
#include "tiles/linkup/JudgeLink.h"
#include "tiles/linkup/JudgeManager.h"
#include "tiles/linkup/MapManager.h"
#include "tiles/linkup/PropManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/SettlementPanelBase.h"
#include "tiles/shell/ShellStore.h"
#include "tiles/shell/UIManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

using namespace linkup_test;
using Scripts::GameManager;

namespace {

// A fresh start of this board has 14 tiles, while the saved boards planted below hold two at most.
// The tile count alone therefore tells which of the two was loaded.
const std::vector<std::string> kPairs = {"11.22.", "33.44.", "55.66.", "77....", "......", "......", "......", "......"};

// The result is a set, so two boards compare equal whatever order their tiles are created in.
// Column, row, layer and kind are all part of the key: a tile that comes back in the right cell
// with the wrong kind counts as a difference.
std::set<std::tuple<int, int, int, int>> Layout(engine::World& world) {
    std::set<std::tuple<int, int, int, int>> out;
    for (auto* t : world.FindComponent<MapManager>()->Tiles()) out.insert({t->X, t->Y, t->H, t->Value});
    return out;
}

// Takes raw text so that malformed files can be planted as well. It leaves the flag alone, and a
// test that wants the file to be considered must set the flag itself.
void WriteResume(const std::string& text) { engine::Files::WriteData(Linkup::kResumeFileName, text); }

}  // namespace

class LinkupResume : public LinkupFixture {};

TEST_F(LinkupResume, AKilledLevelComesBackWithItsTilesScoreAndWholeSecondsOfClock) {
    StartOn(Board(kPairs));
    Link(1, 1, 2, 1);
    Link(4, 1, 5, 1);
    // Longer than the combo window, so the third link starts a new combo and the score is not a
    // plain run of three.
    hw_.Seconds(3.0f);
    Link(1, 2, 2, 2);  // the file is written after this link
    const auto before = Layout(hw_.World());
    const int score = DrawLine::score;
    // The saved clock keeps whole seconds only, so the fraction is cut here too. The resumed clock
    // is compared with this value, within a tenth for the first frames of the new scene.
    const int seconds = static_cast<int>(CountdownTimer::second);

    // The app stops here; the next start from the hall builds the same board.
    StartScene();
    EXPECT_TRUE(hw_.World().FindComponent<MapManager>()->Resumed());
    EXPECT_EQ(Layout(hw_.World()), before);
    EXPECT_EQ(DrawLine::score, score);
    EXPECT_EQ(TextAt("Canvas/top/scoreText"), std::to_string(score));
    EXPECT_NEAR(CountdownTimer::second, static_cast<float>(seconds), 0.1f);
    // The star thresholds come back along with the tiles; 300 is the two-star score.
    EXPECT_EQ(Scripts::JudgeManager::Instance()->score2, 300);
}

// Each file fails in a different way: not the format at all, a column past the sixth, missing
// fields, and a well-formed board that belongs to another level. In every case the level's own 14
// tiles are laid out.
TEST_F(LinkupResume, ABadOrForeignResumeFileIsIgnoredAndDeleted) {
    WriteLevel(Board(kPairs));
    const Linkup::BoardFile other = [] {
        Linkup::BoardFile b = Board({"99...."});
        b.level = 12;
        return b;
    }();
    const std::string cases[] = {
        "garbage",
        "评分等级\n分数,100,300,500,40,60,900\nID,name,X,Y,Hierarchy\n3,t,9,1,0\n",  // column off the board
        "评分等级\n分数,100,300,500,40\nID,name,X,Y,Hierarchy\n3,t,1,1,0\n",       // no score or level
        Linkup::WriteResumeFile(other),                                             // another level's board
    };
    for (const std::string& text : cases) {
        WriteResume(text);
        // Set again on every pass because rejecting a file clears it. Without this the later files
        // would be turned down for the missing flag and their contents would never matter.
        engine::Prefs::SetInt(MapManager::FlagKey(), 1);
        StartScene();
        EXPECT_FALSE(hw_.World().FindComponent<MapManager>()->Resumed()) << text;
        EXPECT_EQ(TileCount(), 14) << text;
        EXPECT_FALSE(engine::Files::DataExists(Linkup::kResumeFileName)) << text;
        EXPECT_EQ(engine::Prefs::GetInt(MapManager::FlagKey()), 0) << text;
    }
}

TEST_F(LinkupResume, TheResumedClockIsClampedToTheLevelsOwnTime) {
    // The second argument is the time in seconds: the saved board claims 500 while the level
    // allows 90.
    Linkup::BoardFile saved = Board({"11...."}, 500);
    // A resume file must name the level being started, or it is dropped as foreign and the clamp
    // is never reached.
    saved.level = kTestLevel;
    WriteLevel(Board(kPairs, 90));
    WriteResume(Linkup::WriteResumeFile(saved));
    engine::Prefs::SetInt(MapManager::FlagKey(), 1);
    StartScene();
    // A fresh start would also show about 90 seconds, so the resume has to be confirmed before the
    // clock means anything.
    ASSERT_TRUE(hw_.World().FindComponent<MapManager>()->Resumed());
    EXPECT_LE(CountdownTimer::second, 90.0f);
    EXPECT_GT(CountdownTimer::second, 89.0f);
}

// The saved file is well formed and names the right level, so the flag is the only thing that
// keeps it from being used. The 14 tiles show that the level file was loaded in place of the saved
// pair.
TEST_F(LinkupResume, AFileWithoutTheFlagIsNotResumedAndIsDeleted) {
    Linkup::BoardFile saved = Board({"11...."});
    saved.level = kTestLevel;
    WriteLevel(Board(kPairs));
    WriteResume(Linkup::WriteResumeFile(saved));
    engine::Prefs::SetInt(MapManager::FlagKey(), 0);
    StartScene();
    EXPECT_EQ(TileCount(), 14);
    EXPECT_FALSE(engine::Files::DataExists(Linkup::kResumeFileName)) << "the stale file is dropped";
}

// A bad resume file can fall back on the level's own board, but a bad level file leaves nothing to
// play. The player is told first and then taken back to the hall within a second.
TEST_F(LinkupResume, ABadLevelFileTellsThePlayerAndGoesBackToTheHall) {
    WriteLevelText("评分等级\r\n分数,100,300,500,90,0,900\r\nID,name,X,Y,Hierarchy\r\n42,t,1,1,0\r\n");
    StartScene();
    EXPECT_THAT(Toasts(), ::testing::Contains("关卡数据错误，请返回大厅"));
    hw_.Seconds(1.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
}

class LinkupShell : public LinkupFixture {
protected:
    // Needs a running level. The frames come before the answer because the clock must be seen at
    // zero, and the loss dealt with, before the revive price is asked for. The reply sets that
    // price to 50 diamonds, which the tests weigh against the player's balance.
    void Lose() {
        CountdownTimer::second = 0.0f;
        hw_.Frames(4);
        Answer("/app/game/get_revice_number", R"({"code":1,"msg":"","data":{"number":50}})");
    }
};

TEST_F(LinkupShell, RestartPostsTheStartDropsTheSelectionAndTheResumeFileAndRebuilds) {
    StartOn(Board(kPairs));
    Link(1, 1, 2, 1);
    ASSERT_TRUE(engine::Files::DataExists(Linkup::kResumeFileName));
    // Leaves one tile selected, so the restart has a selection to drop. A selection kept past the
    // rebuild would refer to a tile of the old board.
    ASSERT_TRUE(TapCell(1, 2));
    ASSERT_TRUE(ui_.Tap("Canvas/top/PauseButton"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/PausePanel/BG/RestartButton"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/RestartMenu/BG/RestartBtn"));
    hw_.Seconds(0.5f);
    EXPECT_EQ(LastBody("/app/game/start"), "game_id=6&level_id=3");
    EXPECT_FALSE(hw_.World().FindComponent<JudgeLink>()->Selected());
    // The pair removed before the restart is back, so the board was built from the level file and
    // not from the resume file.
    EXPECT_EQ(TileCount(), 14);
    EXPECT_FALSE(GameManager::IsPause);
    EXPECT_FALSE(engine::Files::DataExists(Linkup::kResumeFileName));
    EXPECT_EQ(engine::Prefs::GetInt(MapManager::FlagKey()), 0);
    EXPECT_EQ(DrawLine::score, 0);
    Link(1, 1, 2, 1);  // a later interruption is saved as usual
    EXPECT_TRUE(engine::Files::DataExists(Linkup::kResumeFileName));
}

TEST_F(LinkupShell, PauseStopsTheClockAndBackHomeDeletesTheResumeFile) {
    StartOn(Board(kPairs));
    Link(1, 1, 2, 1);
    ASSERT_TRUE(ui_.Tap("Canvas/top/PauseButton"));
    // Read after the pause tap; a full second of frames must then leave it exactly the same.
    const float held = CountdownTimer::second;
    hw_.Seconds(1.0f);
    EXPECT_FLOAT_EQ(CountdownTimer::second, held);
    ASSERT_TRUE(ui_.Tap("Canvas/PausePanel/BG/ExitButton"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/BackHomePanel/BG/ConfirmButton"));
    // Leaving through the panel is a choice to give up the level, so its resume file goes. In an
    // interrupted level the file stays and is picked up by the next start.
    hw_.Seconds(1.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
    EXPECT_FALSE(engine::Files::DataExists(Linkup::kResumeFileName));
}

TEST_F(LinkupShell, ReviveForDiamondsRunsTheClockAgainAndItsBusyFlagClearsOnAFailure) {
    StartOn(Board(kPairs));
    Lose();
    // 80 diamonds cover the price of 50, so the tap goes on to the revive request and not to the
    // store.
    Answer("/app/game/check_product", R"({"code":1,"msg":"","data":{"health":5,"diamond":80,"coin":0}})");
    ASSERT_TRUE(ui_.Tap("Canvas/LosePanel/failMenu/BuyTimeButton"));
    // The tap still lands on the button; it is the busy flag that keeps a second request from
    // going out.
    ASSERT_TRUE(ui_.Tap("Canvas/LosePanel/failMenu/BuyTimeButton"));
    EXPECT_EQ(Sent("/app/game/revive"), 1) << "one request while one is out";
    // Code 0 is a failure: the panel stays and the flag is cleared, so the next tap may send
    // again. Code 1 below closes the panel, clears both game flags and puts 30 seconds on the
    // clock.
    AnswerCode("/app/game/revive", 0);
    EXPECT_TRUE(Shown("Canvas/LosePanel"));
    ASSERT_TRUE(ui_.Tap("Canvas/LosePanel/failMenu/BuyTimeButton"));
    EXPECT_EQ(Sent("/app/game/revive"), 2);
    AnswerCode("/app/game/revive", 1);
    EXPECT_FALSE(Shown("Canvas/LosePanel"));
    EXPECT_FALSE(GameManager::IsOver);
    EXPECT_FALSE(GameManager::IsPause);
    EXPECT_NEAR(CountdownTimer::second, 30.0f, 0.1f);
}

TEST_F(LinkupShell, TooFewDiamondsForTheReviveOpenTheStore) {
    int opened = 0;
    // Counts a call only when a canvas is handed over, so opening the store without one would fail
    // the test.
    Scripts::ShellStore::SetOpener([&opened](engine::Node* canvas) { opened += canvas != nullptr; });
    StartOn(Board(kPairs));
    Lose();
    // 10 diamonds against a price of 50: the shortage is noticed on this side and no revive
    // request is sent.
    Answer("/app/game/check_product", R"({"code":1,"msg":"","data":{"diamond":10}})");
    ASSERT_TRUE(ui_.Tap("Canvas/LosePanel/failMenu/BuyTimeButton"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Sent("/app/game/revive"), 0);
}

TEST_F(LinkupShell, AShareResultRevivesOnlyForTheLosePanelsOwnShare) {
    StartOn(Board(kPairs));
    Lose();
    using Quon::Kesh::WeChatModule;
    // A successful share result that the lose panel did not ask for. The event is global, so the
    // panel has to tell its own share from others or any share would give a free revive.
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Emit(WeChatModule::wxCallbackStruct{"wxShareResultCallback", true, ""});
    hw_.Frames(1);
    EXPECT_TRUE(Shown("Canvas/LosePanel")) << "nobody asked for that share here";
}

// These are static functions, so no scene is needed.
TEST(LinkupReport, StarsAndThresholdGuards) {
    using Scripts::UIManager;
    EXPECT_EQ(UIManager::ReportStars(true, 400, {100, 300, 500}), 2);
    EXPECT_EQ(UIManager::ReportStars(false, 400, {100, 300, 500}), 0);
    // The thresholds are out of order on purpose. 350 lies between the two-star score of 200 and
    // the three-star score of 500, so two stars are reported although the one-star score is the
    // higher of the two.
    EXPECT_EQ(UIManager::ReportStars(true, 350, {300, 200, 500}), 2) << "the only rule that holds";
    EXPECT_EQ(UIManager::ReportStars(true, 50, {100, 300, 500}), 0);
    EXPECT_EQ(SettlementPanelBase::BarValue(400, 500), 0.8f);
    // 900 of 500 would be 1.8; the bar stops at full.
    EXPECT_EQ(SettlementPanelBase::BarValue(900, 500), 1.0f);
    EXPECT_EQ(SettlementPanelBase::BarValue(400, 0), 1.0f) << "no division by a zero three-star score";
    // With a three-star score of zero there is no share to work out, and the marker goes to the
    // right end of the bar.
    EXPECT_EQ(SettlementPanelBase::MarkerX(100, 0), 275.0f);
    EXPECT_EQ(SettlementPanelBase::ClockText(75.4f), "01:15");
    EXPECT_EQ(SettlementPanelBase::ClockText(9.2f), "00:09");
    EXPECT_EQ(SettlementPanelBase::ClockText(-1.0f), "00:00");
}

class LinkupProps : public LinkupFixture {};

// No item reply arrives in this test, so the player owns none and the tap leads to the purchase
// panel. Cancelling must undo both the pause and the mask, or the level would stay frozen.
TEST_F(LinkupProps, NoneOwnedOpensThePurchasePanelWhichPausesTheClock) {
    StartOn(Board(kPairs));
    ASSERT_TRUE(ui_.Tap("Canvas/PropBar/forceProp"));
    EXPECT_TRUE(Shown("Canvas/BuyPropPanel/BG"));
    EXPECT_TRUE(GameManager::IsPause);
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/BuyPropPanel/BG/Button_cancel"));
    hw_.Seconds(0.5f);
    EXPECT_FALSE(Shown("Canvas/BuyPropPanel"));
    EXPECT_FALSE(GameManager::IsPause);
    EXPECT_FALSE(Shown("Canvas/mainMasx"));
}

TEST_F(LinkupProps, AForceLinkPurchaseWithTooFewDiamondsOpensTheStoreAndFailuresLetThePlayerTryAgain) {
    int opened = 0;
    Scripts::ShellStore::SetOpener([&opened](engine::Node*) { ++opened; });
    StartOn(Board(kPairs));
    // Item 1009 is the force link and 1010 the hint. The prices must be in before the panel opens,
    // as its text quotes the 50.
    Answer("/app/game/get_items", R"({"code":1,"msg":"","data":{"items":[{"id":1009,"price":50},{"id":1010,"price":200}]}})");
    ASSERT_TRUE(ui_.Tap("Canvas/PropBar/forceProp"));
    EXPECT_EQ(TextAt("Canvas/BuyPropPanel/BG/txtTips"), "是否花费 50钻石 购买 强制连线道具");
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/BuyPropPanel/BG/Button_confirm"));
    ASSERT_TRUE(ui_.Tap("Canvas/BuyPropPanel/BG/Button_confirm"));
    EXPECT_EQ(Sent("/app/game/check_product"), 1);
    AnswerCode("/app/game/check_product", 0);
    ASSERT_TRUE(ui_.Tap("Canvas/BuyPropPanel/BG/Button_confirm"));
    EXPECT_EQ(Sent("/app/game/check_product"), 2) << "the failed reply cleared the busy flag";
    Answer("/app/game/check_product", R"({"code":1,"msg":"","data":{"diamond":10,"coin":0}})");
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Shown("Canvas/BuyPropPanel/BG")) << "the panel stays open";
    // The balance of 10 is below 50, so the purchase stops before any exchange is requested.
    EXPECT_EQ(Sent("/app/game/exchange_item"), 0);
}

TEST_F(LinkupProps, AUsedForceLinkJoinsTheNextPairThroughTiles) {
    // The board is full: 6 by 8 makes 48 tiles. The two 1s sit at (1, 1) and (5, 4), and the
    // second has a 2 on every side, so no ordinary path reaches it.
    StartOn(Board({"122222", "222222", "222222", "222212", "222222", "222222", "222222", "222222"}));
    Answer("/app/game/get_my_items", R"({"code":1,"msg":"","data":{"game_items":[{"item_id":1009,"item_number":2}]}})");
    EXPECT_EQ(TextAt("Canvas/PropBar/forceProp/num"), "2");
    Link(1, 1, 5, 4);
    EXPECT_EQ(TileCount(), 48) << "walled in without the prop";

    // The first button picks the prop and the second one uses it; the request goes out on the
    // second tap.
    ASSERT_TRUE(ui_.Tap("Canvas/PropBar/forceProp"));
    ASSERT_TRUE(ui_.Tap("Canvas/PropBar/forceBtn"));
    EXPECT_EQ(LastBody("/app/game/use_item"), "game_id=6&item_id=1009");
    // The count drops from 2 to 1 and the force link is armed once the server has accepted the
    // use.
    AnswerCode("/app/game/use_item", 1);
    EXPECT_EQ(Scripts::JudgeManager::Instance()->forceCount, 1);
    EXPECT_EQ(TextAt("Canvas/PropBar/forceProp/num"), "1");
    // With a force link still armed, reaching for another prop brings a toast.
    ASSERT_TRUE(ui_.Tap("Canvas/PropBar/tipsProp"));
    hw_.Seconds(1.5f);  // toasts show one a second
    EXPECT_THAT(Toasts(), ::testing::Contains("请勿重复使用道具!"));
    // The same two cells that failed above now link, and doing so uses up the armed force link.
    Link(1, 1, 5, 4);
    EXPECT_EQ(TileCount(), 46);
    EXPECT_EQ(hw_.World().FindComponent<JudgeLink>()->LastLinkType(), 1);
    EXPECT_EQ(Scripts::JudgeManager::Instance()->forceCount, 0);
}

TEST_F(LinkupProps, AUsedHintShakesTheFirstLinkablePair) {
    StartOn(Board(kPairs));
    Answer("/app/game/get_my_items", R"({"code":1,"msg":"","data":{"game_items":[{"item_id":1010,"item_number":1}]}})");
    ASSERT_TRUE(ui_.Tap("Canvas/PropBar/tipsProp"));
    ASSERT_TRUE(ui_.Tap("Canvas/PropBar/tipsBtn"));
    AnswerCode("/app/game/use_item", 1);
    auto* judge = Scripts::JudgeManager::Instance();
    // The hinted tiles are held through references that can be empty, so this is checked before
    // they are used.
    ASSERT_NE(judge->trans1.TryGet(), nullptr);
    EXPECT_EQ(judge->trans1->GetNode().Name(), "tile_1_1_0");
    EXPECT_EQ(judge->trans2->GetNode().Name(), "tile_2_1_0");
    hw_.Seconds(0.3f);
    EXPECT_NE(judge->trans1->GetNode().LocalScale(), (engine::Vec3{1, 1, 1})) << "shaking";
    // A different pair is linked so that the hinted tiles are still on the board and their scale
    // can be read.
    Link(4, 1, 5, 1);
    EXPECT_EQ(judge->trans1->GetNode().LocalScale(), (engine::Vec3{1, 1, 1})) << "the next link stops it";
}
