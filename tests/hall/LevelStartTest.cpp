// The level-start dialog: what it shows, the start request and its reply.

#include "tests/hall/HallFixture.h"

#include "foundation/LevelDataMgr.h"
#include "hall/hallMgr.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"

#include <gmock/gmock.h>

using hall_test::HallFixture;
using ::testing::Contains;

namespace {

// Takes the level-start dialog from opening to the loaded game scene, with the test playing the
// server. OpenDialog picks the level and opens the dialog, a tap on start sends the request, and
// the reply given by the test decides whether the scene changes or the dialog stays usable. What a
// success records is then read from Prefs. Chapter 1 has ten levels, so hall level 17 is level 7
// of chapter 2: the server is sent 17, while the title and Prefs use 2 and 7.
constexpr int kChapter2Level7 = 17;

// A node without an Image and an Image without a sprite both give an empty name, so callers can
// compare without null checks.
std::string SpriteName(const engine::Node& node) {
    auto* image = node.GetComponent<engine::ui::Image>();
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

}  // namespace

class LevelStartFixture : public HallFixture {
protected:
    // openLevel takes no argument and gets its level through LevelDataMgr, so SetCurLevel has to
    // come first. The lobby must be open before hallMgr is looked up, because the result is
    // dereferenced unchecked.
    void OpenDialog(int level) {
        OpenLobby();
        LevelDataMgr::SetCurLevel(level);
        hw_.World().FindComponent<hallMgr>()->openLevel();
        hw_.Seconds(0.5f);
    }
};

TEST_F(LevelStartFixture, ShowsTitleCostAndOnlyTheRewardsItGives) {
    // The list is indexed from 0, so level 17 is entry 16. The reference changes the shared table
    // itself, and it does so before the dialog opens and reads it.
    LevelDataMgr::LevelData& level = LevelDataMgr::GameLevelList.at(kChapter2Level7 - 1);
    level.Cost = 5;
    // Each position feeds the icon of the same rank: 5 goes to showIcon1 and 20 to showIcon3,
    // while the 0 in the middle keeps showIcon2 hidden.
    level.FirstPass = {5, 0, 20};
    OpenDialog(kChapter2Level7);
    EXPECT_EQ(TextAt("Canvas/levelMenu/BG/levelTitle"), "2-7关");
    EXPECT_EQ(TextAt("Canvas/levelMenu/BG/startBtn/icon/cost"), "5");
    EXPECT_EQ(SpriteName(hw_.Get("Canvas/levelMenu/BG/startBtn/icon")), "itemIcon_heart");
    EXPECT_EQ(TextAt("Canvas/levelMenu/BG/showLayout/showIcon1/numText"), "5");
    EXPECT_FALSE(Shown("Canvas/levelMenu/BG/showLayout/showIcon2")) << "no gold";
    EXPECT_EQ(TextAt("Canvas/levelMenu/BG/showLayout/showIcon3/numText"), "20");
}

TEST_F(LevelStartFixture, ChallengeLevelsCostCoupons) {
    // A challenge level has no chapter in its title: 3005 is shown as 5, with its cost in vouchers
    // instead of hearts.
    OpenDialog(3005);
    EXPECT_EQ(TextAt("Canvas/levelMenu/BG/levelTitle"), "5关");
    EXPECT_EQ(TextAt("Canvas/levelMenu/BG/startBtn/icon/cost"), "2");
    EXPECT_EQ(SpriteName(hw_.Get("Canvas/levelMenu/BG/startBtn/icon")), "itemIcon_challengeVouchers");
}

TEST_F(LevelStartFixture, ADoubleTapStartsOnceAndSuccessRecordsTheLevelAndLoadsItsGame) {
    OpenDialog(kChapter2Level7);
    ASSERT_TRUE(ui_.Tap("Canvas/levelMenu/BG/startBtn"));
    // Both taps arrive before the reply, so the second falls while the start is pending and must
    // not send another request.
    ASSERT_TRUE(ui_.Tap("Canvas/levelMenu/BG/startBtn"));
    ASSERT_TRUE(ui_.Tap("Canvas/levelMenu/BG/closeBtn"));
    hw_.Frames(3);
    EXPECT_EQ(Sent("/app/game/start"), 1);
    EXPECT_EQ(LastBody("/app/game/start"), "game_id=4&level_id=17");
    EXPECT_TRUE(Shown("Canvas/levelMenu/BG")) << "close is ignored while the start is pending";

    // The reply acts on the level that was pressed.
    LevelDataMgr::SetCurLevel(3);
    Answer("/app/game/start", R"({"code":1,"msg":"","data":{"health":25}})");
    hw_.Frames(3);
    EXPECT_EQ(hw_.World().ActiveScene(), "Eliminate");
    EXPECT_EQ(engine::Prefs::GetString("SelectLevelID"), "1000001");
    // The current level was changed to 3 before the reply came. Reading it at that point would
    // store chapter 1, level 3 instead of 2 and 7.
    EXPECT_EQ(engine::Prefs::GetInt("SelectBigLevel"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("SelectSmallLevel"), 7);
}

TEST_F(LevelStartFixture, ARefusalToastsAndTheDialogWorksAgain) {
    OpenDialog(kChapter2Level7);
    ASSERT_TRUE(ui_.Tap("Canvas/levelMenu/BG/startBtn"));
    // Code 0 is a refusal. It must store nothing and end the pending state, so that the next tap
    // sends a second request.
    AnswerCode("/app/game/start", 0, "体力不足");
    hw_.Seconds(1.5f);
    EXPECT_THAT(Toasts(), Contains("体力不足"));
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
    EXPECT_FALSE(engine::Prefs::Has("SelectLevelID"));
    ASSERT_TRUE(ui_.Tap("Canvas/levelMenu/BG/startBtn"));
    EXPECT_EQ(Sent("/app/game/start"), 2);
}

TEST_F(LevelStartFixture, AChallengeStartKeepsTheNumberTheChallengeListStored) {
    engine::Prefs::SetInt("SelectSmallLevel", 3005);
    OpenDialog(3005);
    ASSERT_TRUE(ui_.Tap("Canvas/levelMenu/BG/startBtn"));
    Answer("/app/game/start", R"({"code":1,"msg":"","data":{"health":30}})");
    hw_.Frames(3);
    EXPECT_EQ(hw_.World().ActiveScene(), "Eliminate");
    EXPECT_EQ(engine::Prefs::GetInt("SelectBigLevel"), 10001);
    // A chapter level is stored as its number within the chapter, such as 7 for 17. A challenge
    // start must leave the full 3005 in place.
    EXPECT_EQ(engine::Prefs::GetInt("SelectSmallLevel"), 3005);
}

TEST_F(LevelStartFixture, TheStandInGameReportsItsWinForTheLevelThatWasStarted) {
    OpenDialog(kChapter2Level7);
    ASSERT_TRUE(ui_.Tap("Canvas/levelMenu/BG/startBtn"));
    Answer("/app/game/start", R"({"code":1,"msg":"","data":{"health":25}})");
    hw_.Frames(3);
    ASSERT_EQ(hw_.World().ActiveScene(), "Eliminate");
    ASSERT_TRUE(ui_.Tap("Canvas/BG/winBtn"));
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/game/end"), 1);
    // The game scene is told nothing by the test, so the 17 must have been carried over from the
    // start request. It is the hall level, not the 7 kept in Prefs.
    EXPECT_EQ(LastBody("/app/game/end"), "game_id=4&level_id=17&status=1&score=1&stars=3");
}
