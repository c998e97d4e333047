// The first-visit tutorial: it leads through the hole from island 1 to level
// 1 and the start button, holds back every tap outside the hole, and skips
// with or without the chosen level's numbers.

#include "tests/hall/HallFixture.h"

#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "hall/hallMgr.h"
#include "hall/hall_novice.h"
#include "platform/bridge/TapTapSdk.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

#include <gmock/gmock.h>

using hall_test::HallFixture;
using ::testing::Contains;

namespace {

const std::string kIsland = "Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1";
const std::string kLevel1 = "Canvas/hallMenu/bigLevel/smallLevel/ListContainer/List/smallLevelItem/levelBtn1";
const std::string kStart = "Canvas/levelMenu/BG/startBtn";
const std::string kHole = "Canvas/hallNovice/mask";

}  // namespace

class TutorialTest : public HallFixture {
protected:
    // Set in the constructor, so it holds before any test body opens the lobby.
    TutorialTest() { firstVisit_ = true; }

    void OpenFirstVisit() {
        // The sign-in week stays unanswered: its panel, which opens above
        // the tutorial when today is unsigned, stays shut.
        OpenLobby();
    }

    // Layout is forced first so that the rectangle belongs to the nodes as they stand now and not
    // to an earlier layout.
    engine::ui::Rect WorldRectOf(const std::string& path) {
        engine::ui::ForceLayout(hw_.World());
        return engine::ui::RectTransform::Of(hw_.Get(path))->WorldRect();
    }

    // Only the target's centre has to lie in the hole, so a target may be larger than the hole.
    // Both rectangles are in world space and can be compared directly.
    void ExpectTargetInsideHole(const std::string& target) {
        const engine::Vec2 centre = WorldRectOf(target).Center();
        const engine::ui::Rect hole = WorldRectOf(kHole);
        EXPECT_TRUE(hole.Contains(centre)) << target << " centre (" << centre.x << ", " << centre.y
                                           << ") outside the hole at (" << hole.x << ", " << hole.y << ") "
                                           << hole.width << " x " << hole.height;
    }

    // Null when the hall has no tutorial, as on a later visit, so it may be dereferenced only
    // while one is known to be there.
    hall_novice* Tutorial() { return hw_.World().FindComponent<hallMgr>()->HallNovice.TryGet(); }

    std::vector<std::string> TrackedEvents() {
        std::vector<std::string> out;
        for (const auto& r : engine::bridge::TapTapSdk::Current().AnalyticsRecords()) out.push_back(r.event);
        return out;
    }

    // Call it before the hall opens, so the SDK is ready for events tracked from then on. The
    // ASSERT leaves only this helper: a failed Init marks the test as failed but does not stop its
    // body.
    void StartAnalytics() {
        engine::bridge::TapTapConfig config;
        config.clientId = "client";
        config.clientToken = "token";
        config.serverUrl = "https://tap.example.com";
        ASSERT_TRUE(engine::bridge::TapTapSdk::Current().Init(config));
    }
};

TEST_F(TutorialTest, LeadsThroughTheHoleFromIslandOneToTheStartButton) {
    OpenFirstVisit();
    ASSERT_TRUE(Shown("Canvas/hallNovice"));
    EXPECT_EQ(TextAt("Canvas/hallNovice/tipFrame/tipText"), "点击进行下一关");
    ExpectTargetInsideHole(kIsland);

    ASSERT_TRUE(ui_.Tap(kIsland));
    // Time for the next page to come in and for the hole to settle on the new target, before
    // either is measured.
    hw_.Seconds(0.5f);
    ASSERT_TRUE(Shown("Canvas/hallMenu/bigLevel/smallLevel")) << "the tap went through the hole";
    EXPECT_EQ(TextAt("Canvas/hallNovice/tipFrame/tipText"), "开始小关卡");
    ExpectTargetInsideHole(kLevel1);

    ASSERT_TRUE(ui_.Tap(kLevel1));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(Shown("Canvas/levelMenu/BG"));
    ExpectTargetInsideHole(kStart);

    ASSERT_TRUE(ui_.Tap(kStart));
    EXPECT_EQ(Sent("/app/game/start"), 1);
    // The mark is stored under the user's id, so another user on the same device still gets the
    // tutorial.
    EXPECT_EQ(engine::Prefs::GetInt(Hall_DataMgr::UserID + "Hall_Novice"), 1);
}

TEST_F(TutorialTest, ATapOnTheDimmedAreaReachesNothing) {
    OpenFirstVisit();
    // A true result from Tap does not mean that the button reacted; the checks below show that
    // both panels stayed shut.
    ASSERT_TRUE(ui_.Tap("Canvas/hallFrame/bottom/shopBtn"));
    ASSERT_TRUE(ui_.Tap("Canvas/sidebar/sidebarBtn"));
    hw_.Seconds(0.5f);
    EXPECT_FALSE(Shown("Canvas/hallMenu/storeMenu")) << "the store tab did not slide in";
    EXPECT_FALSE(Shown("Canvas/sidebar/btnNode")) << "the sidebar stayed shut";
    EXPECT_EQ(TextAt("Canvas/hallNovice/tipFrame/tipText"), "点击进行下一关") << "still step 1";
}

TEST_F(TutorialTest, TheShutHoleHoldsBackEveryTapForItsMoment) {
    OpenFirstVisit();
    // Called directly, this shuts the hole and moves the tutorial on a step although the island
    // was never opened. That is why the text changes two frames later while the small level page
    // is still hidden.
    Tutorial()->setResetTime();
    // Within the hidden moment the island under the old hole is not reached.
    ASSERT_TRUE(ui_.Tap(kIsland));
    EXPECT_FALSE(Shown("Canvas/hallMenu/bigLevel/smallLevel"));
    hw_.Frames(2);
    EXPECT_EQ(TextAt("Canvas/hallNovice/tipFrame/tipText"), "开始小关卡") << "the next step shows after it";
}

TEST_F(TutorialTest, SkipAtTheFirstStepReportsNothing) {
    StartAnalytics();
    OpenFirstVisit();
    ASSERT_TRUE(ui_.Tap("Canvas/hallNovice/skipBtn"));
    EXPECT_FALSE(Shown("Canvas/hallNovice"));
    // At step 1 neither an island nor a level has been chosen, so there are no numbers to report.
    EXPECT_THAT(TrackedEvents(), ::testing::Not(Contains("#tutorialskip")));
}

TEST_F(TutorialTest, SkipAtTheStartButtonReportsTheChosenLevel) {
    StartAnalytics();
    OpenFirstVisit();
    // Two taps lead to the third step, which leaves island 1 and level 1 chosen when the skip
    // comes.
    ASSERT_TRUE(ui_.Tap(kIsland));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap(kLevel1));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/hallNovice/skipBtn"));
    EXPECT_FALSE(Shown("Canvas/hallNovice"));
    const auto& records = engine::bridge::TapTapSdk::Current().AnalyticsRecords();
    ASSERT_FALSE(records.empty());
    // The skip has to be the newest record, so the level's numbers are read from the last one.
    EXPECT_EQ(records.back().event, "#tutorialskip");
    // The comma after the 1 is part of the match; without it level 10 or 11 would pass as well.
    EXPECT_THAT(records.back().properties, ::testing::HasSubstr("\"#levelNum\":1,"));
    EXPECT_THAT(records.back().properties, ::testing::HasSubstr("\"#islandNum\":1,"));
    // The start button is free to use once the tutorial has gone.
    ASSERT_TRUE(ui_.Tap(kStart));
    EXPECT_EQ(Sent("/app/game/start"), 1);
}

TEST_F(TutorialTest, IsNeverShownAgainForTheSameUser) {
    OpenFirstVisit();
    ASSERT_TRUE(Shown("Canvas/hallNovice"));
    // The tutorial was neither finished nor skipped before this reload: having been shown once is
    // enough to keep it away. The scene is loaded by hand, so both lobby requests are answered
    // here too.
    hw_.World().LoadScene("Hall");
    hw_.Frames(3);
    Answer("/app/game/get_ranking_levels", R"({"code":1,"msg":"","data":[]})");
    Answer("/app/user/index", DefaultUser().ToJson());
    hw_.Seconds(2.2f);
    EXPECT_EQ(hw_.Find("Canvas/hallNovice"), nullptr);
    EXPECT_EQ(hw_.World().FindComponent<hallMgr>()->HallNovice.TryGet(), nullptr);
}

TEST_F(TutorialTest, ATapAfterTheLastStepEndsItWithAToast) {
    OpenFirstVisit();
    // Each call advances one step, from island to level to start button, and the third runs past
    // the last step. Two frames let the shut hole's moment pass before the next call.
    for (int k = 0; k < 3; ++k) {
        Tutorial()->setResetTime();
        hw_.Frames(2);
    }
    EXPECT_FALSE(Shown("Canvas/hallNovice"));
    hw_.Seconds(0.5f);
    EXPECT_THAT(Toasts(), Contains("教程结束"));
}
