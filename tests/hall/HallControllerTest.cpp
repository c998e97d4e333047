// The hall controller: start-up requests in either order, the resume prompt,
// reopening where the player left, tab slides and the sidebar.

#include "tests/hall/HallFixture.h"

#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/AnimationMgr.h"
#include "hall/hallMgr.h"
#include "hall/hall_loopBigList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiWalk.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <gmock/gmock.h>

using hall_test::HallFixture;
using hall_test::User;
using ::testing::Contains;

namespace {

// One challenge level, id 3001. The start-up test looks that id up in RankLevelDataDic to see that
// the reply was taken in.
constexpr const char* kRankReply = R"({"code":1,"msg":"","data":[{"level_id":3001,"game_id":4,"status":1}]})";

// Counts direct children only, by exact name. A lookup by path yields a single node, so a menu
// built twice would go unnoticed there; the count shows it as 2.
int ChildrenNamed(const engine::Node& parent, const std::string& name) {
    int count = 0;
    for (engine::Node* child : parent.Children()) count += child->Name() == name ? 1 : 0;
    return count;
}

}  // namespace

// Both rounds run in one test on the same world and server, so the second also reloads the scene
// after a finished start-up. A count of 1 in that round shows that nothing from the first is left
// or added twice.
TEST_F(HallFixture, StartUpRepliesInEitherOrderBuildTheLobbyOnce) {
    for (bool userFirst : {false, true}) {
        SCOPED_TRACE(userFirst ? "user reply first" : "challenge reply first");
        OpenHall();
        // Sent counts from the start of the test and the hall is opened twice, so the two totals
        // are compared with each other and not with a fixed 1.
        EXPECT_EQ(Sent("/app/game/get_ranking_levels"), Sent("/app/user/index"));
        ASSERT_TRUE(Shown("Canvas/idlePrefabs")) << "the cover is up while the requests run";
        if (userFirst) {
            Answer("/app/user/index", DefaultUser().ToJson());
            Answer("/app/game/get_ranking_levels", kRankReply);
        } else {
            Answer("/app/game/get_ranking_levels", kRankReply);
            Answer("/app/user/index", DefaultUser().ToJson());
        }
        hw_.Seconds(2.2f);
        engine::Node& hallMenu = hw_.Get("Canvas/hallMenu");
        EXPECT_EQ(ChildrenNamed(hallMenu, "rankMenu"), 1);
        EXPECT_EQ(ChildrenNamed(hallMenu, "bigLevel"), 1);
        EXPECT_EQ(ChildrenNamed(hw_.Get("Canvas"), "hallFrame"), 1);
        EXPECT_EQ(LevelDataMgr::RankLevelDataDic.count(3001), 1u);
        EXPECT_FALSE(Shown("Canvas/idlePrefabs")) << "the cover shrinks away once the lobby is filled";
        // These texts follow from DefaultUser: health 30, coin 1000 and diamond 100. A change to
        // those defaults has to be carried over here.
        EXPECT_EQ(TextAt("Canvas/hallFrame/top/status_physicalStrength/Text"), "30/30");
        EXPECT_EQ(TextAt("Canvas/hallFrame/top/status_gold/Text"), "1000");
        EXPECT_EQ(TextAt("Canvas/hallFrame/top/status_diamonds/Text"), "100");
        EXPECT_EQ(Hall_DataMgr::UserID, "1000001");
        // The panels sit store, map, ranking from left to right; only the map shows.
        EXPECT_FLOAT_EQ(hallMenu.Find("rankMenu")->LocalPosition().x, 750.0f);
        // Find also reaches an inactive panel, which Shown would report as absent. That is why the
        // places of the hidden panels are read through hallMenu.
        EXPECT_FLOAT_EQ(hallMenu.Find("storeMenu")->LocalPosition().x, -750.0f);
        EXPECT_FALSE(hallMenu.Find("rankMenu")->ActiveSelf());
    }
}

// The ranking reply succeeds first, so the refused user reply is the one thing that holds the
// lobby back. Code 0 stands for a refusal, code 1 for success. The 2.5 seconds are longer than the
// 2.2 a normal start takes, so a cover still up is not a matter of timing.
TEST_F(HallFixture, ARefusedUserReplyLeavesTheCoverUpAndBuildsNothing) {
    OpenHall();
    Answer("/app/game/get_ranking_levels", kRankReply);
    AnswerCode("/app/user/index", 0, "服务器维护中");
    hw_.Seconds(2.5f);
    EXPECT_TRUE(Shown("Canvas/idlePrefabs"));
    EXPECT_FALSE(Shown("Canvas/hallMenu/bigLevel"));
    EXPECT_EQ(Sent("/app/user/new_health"), 0);
}

// The prompt needs three things at once: SelectLevelID names this player, both level keys exist,
// and the pair names a known level. Each refused row breaks one of them and leaves the others in
// order.
TEST_F(HallFixture, ResumePromptOnlyForALevelThatCanBeResumed) {
    struct Case {
        const char* what;
        bool selectId;  // "SelectLevelID" names this player
        int big;        // -1: key missing
        int small;      // -1: key missing
        bool prompt;
    };
    // The small number is read by the kind of the big one. With 2 it is a place within chapter 2;
    // with 10001 it is a challenge id, where 3001 is in the ranking reply OpenLobby sends and 3999
    // is not.
    const Case cases[] = {
        {"chapter level", true, 2, 7, true},
        {"challenge level", true, 10001, 3001, true},
        {"small level missing", true, 2, -1, false},
        {"big level missing", true, -1, 7, false},
        {"another player's level", false, 2, 7, false},
        {"chapter beyond the catalogue", true, 42, 1, false},
        {"level beyond its chapter", true, 1, 3000, false},
        {"challenge level not in the table", true, 10001, 3999, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A -1 skips the write, so the keys of the row before must be gone. Otherwise the row with
        // the small level missing would find the 3001 left by the challenge row and test nothing.
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("1000001Game_IsLoad", 1);
        engine::Prefs::SetInt("1000001Hall_Novice", 1);
        if (c.selectId) engine::Prefs::SetString("SelectLevelID", "1000001");
        if (c.big >= 0) engine::Prefs::SetInt("SelectBigLevel", c.big);
        if (c.small >= 0) engine::Prefs::SetInt("SelectSmallLevel", c.small);
        OpenLobby();
        EXPECT_EQ(Shown("Canvas/Alert/BG"), c.prompt);
        EXPECT_EQ(Shown("Canvas/hallMenu/bigLevel"), !c.prompt) << "no prompt means the lobby is built";
        // The flag stays 1 while the prompt waits for an answer, and reads 0 once the lobby is
        // built without asking.
        EXPECT_EQ(engine::Prefs::GetInt("1000001Game_IsLoad"), c.prompt ? 1 : 0);
    }
}

// Big level 2 and small level 7 come out as current level 17: the small level is a place within
// its chapter, and ten levels come before chapter 2. The fixture registers a GamePlaceholder under
// each game's scene name, so the active scene tells which game was picked.
TEST_F(HallFixture, ResumeConfirmLoadsTheGameWithoutAStartRequest) {
    engine::Prefs::SetInt("1000001Game_IsLoad", 1);
    engine::Prefs::SetString("SelectLevelID", "1000001");
    engine::Prefs::SetInt("SelectBigLevel", 2);
    engine::Prefs::SetInt("SelectSmallLevel", 7);
    OpenLobby();
    EXPECT_EQ(TextAt("Canvas/Alert/BG/title"), "存档读取");
    ASSERT_TRUE(ui_.Tap("Canvas/Alert/BG/Button_twoButton/Button_confirm"));
    hw_.Frames(3);
    EXPECT_EQ(hw_.World().ActiveScene(), "Eliminate") << "level 17 is a match-3 level";
    EXPECT_EQ(LevelDataMgr::GetCurLevel(), 17);
    EXPECT_EQ(LevelDataMgr::GetBigLevel(), 2);
    EXPECT_EQ(Sent("/app/game/start"), 0);
}

TEST_F(HallFixture, ResumeCancelBuildsTheLobbyAndClearsTheFlag) {
    engine::Prefs::SetInt("1000001Game_IsLoad", 1);
    engine::Prefs::SetString("SelectLevelID", "1000001");
    engine::Prefs::SetInt("SelectBigLevel", 10001);
    engine::Prefs::SetInt("SelectSmallLevel", 3001);
    OpenLobby();
    ASSERT_TRUE(ui_.Tap("Canvas/Alert/BG/Button_twoButton/Button_cancel"));
    // The time spent in OpenLobby passed with the prompt open, so the lobby is built only after
    // the cancel. It needs its full start-up time again before the map can be checked.
    hw_.Seconds(2.5f);
    EXPECT_TRUE(Shown("Canvas/hallMenu/bigLevel"));
    EXPECT_EQ(engine::Prefs::GetInt("1000001Game_IsLoad"), 0);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
}

// The three LevelDataMgr fields are static and outlive a scene load; that is how a finished game
// tells the hall where to reopen. Every row sets all of them, since the values of the row before
// would still be there.
TEST_F(HallFixture, ReturningAfterAGameReopensWhereThePlayerLeft) {
    struct Case {
        const char* what;
        int chapter;
        int level;
        bool next;
        bool pagesShown;
        bool dialogShown;
    };
    const Case cases[] = {
        {"first visit: the map", 0, 0, false, false, false},
        {"back from a chapter level: its pages", 1, 3, false, true, false},
        {"next level: its pages and its dialog", 1, 4, true, true, true},
        {"last level of a chapter: the map", 0, 10, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelDataMgr::curBigLevel = c.chapter;
        LevelDataMgr::curLevel = c.level;
        LevelDataMgr::IsNextLevel = c.next;
        User user = DefaultUser();
        // Gives levels 1 to 4 a status of 1 and three stars, so that level 4, which the next-level
        // row opens, is not locked.
        for (int i = 0; i < 4; ++i) user.levels[static_cast<size_t>(i)] = {1, 100, 3};
        OpenLobby(user);
        EXPECT_EQ(Shown("Canvas/hallMenu/bigLevel/smallLevel"), c.pagesShown);
        // The island map and the level pages share the bigLevel panel and take turns, so exactly
        // one of the two is expected in each row.
        EXPECT_EQ(Shown("Canvas/hallMenu/bigLevel/bigLevel"), !c.pagesShown);
        EXPECT_EQ(Shown("Canvas/levelMenu/BG"), c.dialogShown);
        if (c.dialogShown) {
            EXPECT_EQ(TextAt("Canvas/levelMenu/BG/levelTitle"), "1-4关");
        }
        // A true left behind would survive the next scene load, because the field is static.
        EXPECT_FALSE(LevelDataMgr::IsNextLevel) << "the flag is used up";
    }
}

// The same flag as for a chapter level, but kChallengeList as the big level sends the player to
// the ranking tab. The title then has a single number, where a chapter level reads like 1-4关.
TEST_F(HallFixture, ChallengeNextLevelSlidesToTheRankingTabWithItsDialog) {
    LevelDataMgr::curBigLevel = LevelDataMgr::kChallengeList;
    LevelDataMgr::curLevel = 3001;
    LevelDataMgr::IsNextLevel = true;
    OpenLobby();
    // OpenLobby returns when the cover is gone; the extra half second lets the slide and the
    // dialog finish.
    hw_.Seconds(0.5f);
    EXPECT_TRUE(Shown("Canvas/hallMenu/rankMenu"));
    EXPECT_FALSE(Shown("Canvas/hallMenu/bigLevel"));
    EXPECT_TRUE(Shown("Canvas/levelMenu/BG"));
    EXPECT_EQ(TextAt("Canvas/levelMenu/BG/levelTitle"), "1关");
}

TEST_F(HallFixture, TabsSlideThePanelsAndIgnoreTapsDuringASlide) {
    OpenLobby();
    ASSERT_TRUE(ui_.Tap("Canvas/hallFrame/bottom/shopBtn"));
    // 0.05 seconds lands inside the slide, and the 0.3 seconds after the second tap carry it past
    // its end. With a longer first wait the second tap would be a normal one and switch tabs.
    hw_.Seconds(0.05f);
    EXPECT_TRUE(hw_.World().FindComponent<hallMgr>()->isAnimation);
    // Tap returning true only means the button was hit. That the controller dropped the tap shows
    // below, where the store is up and the ranking is not.
    ASSERT_TRUE(ui_.Tap("Canvas/hallFrame/bottom/rankBtn")) << "a tap during the slide changes nothing";
    hw_.Seconds(0.3f);
    EXPECT_TRUE(Shown("Canvas/hallMenu/storeMenu"));
    EXPECT_FALSE(Shown("Canvas/hallMenu/rankMenu"));
    EXPECT_FALSE(Shown("Canvas/hallMenu/bigLevel"));
    EXPECT_FLOAT_EQ(hw_.Get("Canvas/hallMenu/storeMenu").LocalPosition().x, 0.0f);

    // The same button works now that the slide is over, so the earlier tap was dropped because of
    // the slide and not because of the button.
    ASSERT_TRUE(ui_.Tap("Canvas/hallFrame/bottom/rankBtn"));
    hw_.Seconds(0.3f);
    EXPECT_TRUE(Shown("Canvas/hallMenu/rankMenu"));
    EXPECT_FALSE(Shown("Canvas/hallMenu/storeMenu"));
    ASSERT_TRUE(ui_.Tap("Canvas/hallFrame/bottom/gameBtn"));
    hw_.Seconds(0.3f);
    EXPECT_TRUE(Shown("Canvas/hallMenu/bigLevel"));
    EXPECT_FLOAT_EQ(hw_.Get("Canvas/hallMenu/bigLevel").LocalPosition().x, 0.0f);
    engine::Node* rank = hw_.Get("Canvas/hallMenu").Find("rankMenu");
    EXPECT_FALSE(rank->ActiveSelf());
    // A panel that slid out is back at its resting place, 750 to the right, where the next slide
    // to it starts.
    EXPECT_FLOAT_EQ(rank->LocalPosition().x, 750.0f);
}

TEST_F(HallFixture, SidebarOpensChildByChildAndIgnoresTapsWhileMoving) {
    User user = DefaultUser();
    user.email_no_read = 2;
    OpenLobby(user);
    EXPECT_TRUE(Shown("Canvas/sidebar/reddot")) << "unread mail lights the dots";
    EXPECT_FALSE(Shown("Canvas/sidebar/btnNode"));
    ASSERT_TRUE(ui_.Tap("Canvas/sidebar/sidebarBtn"));
    EXPECT_FALSE(Shown("Canvas/sidebar/reddot"));
    // The node is looked up while the column is active and kept by reference, because the path no
    // longer finds it once the column closes, and the last check still has to read it.
    engine::Node& column = *hw_.World().FindPath("Canvas/sidebar/btnNode");
    hw_.Seconds(0.1f);
    // Had this tap counted, it would have turned the opening into a closing, and the checks on the
    // children and the full height below would fail.
    ASSERT_TRUE(ui_.Tap("Canvas/sidebar/sidebarBtn")) << "ignored: the column is still opening";
    hw_.Seconds(0.3f);
    for (engine::Node* child : column.Children()) EXPECT_TRUE(child->ActiveSelf()) << child->Name();
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(column)->Size().y, 1110.0f);
    EXPECT_TRUE(Shown("Canvas/sidebar/btnNode/mailBtn/reddot"));

    ASSERT_TRUE(ui_.Tap("Canvas/sidebar/btnNode/mailBtn"));
    hw_.Seconds(0.5f);
    EXPECT_TRUE(Shown("Canvas/mailMenu/BG"));
    // Opening the mail menu is enough to put out the dot on its button; no letter has to be read.
    EXPECT_FALSE(Shown("Canvas/sidebar/btnNode/mailBtn/reddot"));

    ASSERT_TRUE(ui_.Tap("Canvas/mailMenu/BG/Button_Close"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/sidebar/sidebarBtn"));
    hw_.Seconds(0.5f);
    EXPECT_FALSE(column.ActiveSelf()) << "closed again";
}

TEST_F(HallFixture, TheCoversSpinnerTurnsAndTheCoverLeavesWhole) {
    OpenHall();
    engine::Node& cover = hw_.Get("Canvas/idlePrefabs");
    engine::Node& spinner = hw_.Get("Canvas/idlePrefabs/Spinner");
    // While the requests run, the spinner turns on the virtual clock.
    std::vector<float> angles;
    // Neighbouring samples are compared, not the first with the last, so a spinner that stops part
    // of the way is caught at the step where it stopped.
    for (int i = 0; i < 4; ++i) {
        hw_.Seconds(0.2f);
        angles.push_back(spinner.LocalRotation());
    }
    for (size_t i = 1; i < angles.size(); ++i) EXPECT_NE(angles[i], angles[i - 1]) << "frozen at step " << i;

    Answer("/app/game/get_ranking_levels", kRankReply);
    Answer("/app/user/index", DefaultUser().ToJson());
    // One second of waiting plus half of the one-second shrink.
    hw_.Seconds(1.5f);  // half way through the exit
    ASSERT_TRUE(cover.ActiveSelf());
    const engine::Vec3 scale = cover.LocalScale();
    // The wide bounds only rule out the start and the end of the exit, so the test does not depend
    // on the exact curve of the shrink.
    EXPECT_GT(scale.x, 0.05f);
    EXPECT_LT(scale.x, 0.95f);
    EXPECT_FLOAT_EQ(scale.x, scale.y) << "the cover shrinks as one picture";
    auto* group = cover.GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_GT(group->Alpha(), 0.05f);
    EXPECT_LT(group->Alpha(), 0.95f) << "and fades while it shrinks";
    // Brings the wait since the replies to 2.2 seconds, the same as in OpenLobby.
    hw_.Seconds(0.7f);
    EXPECT_FALSE(Shown("Canvas/idlePrefabs"));
}

TEST_F(HallFixture, ToastsAndAlertsDrawOverTheLobbysMenus) {
    // A toast and an alert shown while the lobby is still loading: the menus
    // made after them must not cover them.
    OpenHall();
    AnimationMgr::ToastTip(nullptr, "礼包已领取");
    AnimationMgr::OpenTip(nullptr, true, false, "提示", "网络连接失败", nullptr, nullptr);
    Answer("/app/game/get_ranking_levels", R"({"code":1,"msg":"","data":[]})");
    Answer("/app/user/index", DefaultUser().ToJson());
    hw_.Seconds(1.1f);  // the lobby fills in; the toast is still up
    auto* map = hw_.World().FindComponent<hall_loopBigList>();
    ASSERT_NE(map, nullptr);
    // Opens one more menu after the toast and the alert already exist, the case in which plain
    // creation order would put the menu on top.
    map->openBigReward(0);
    hw_.Frames(2);
    ASSERT_TRUE(Shown("Canvas/toastMenu/toastTip"));
    std::vector<engine::ui::UiElement> drawn;
    // The list is in drawing order: a graphic with a higher index is painted later and covers the
    // ones before it.
    engine::ui::CollectDrawList(hw_.World(), drawn);
    // Walks from the node up through its parents, because a graphic can sit several levels below
    // the toast or alert root. The node itself is tested too.
    const auto under = [&](const engine::Node& node, const char* root) {
        for (const engine::Node* n = &node; n; n = n->Parent()) {
            if (n->Name() == root) return true;
        }
        return false;
    };
    // The lowest toast and alert index is set against the highest index of everything else, which
    // covers whole groups with one comparison. With menus at 0 to 40 and the alert from 41 the
    // check holds; one menu graphic at 43 makes lastMenu 43 and it fails. A -1 means none was
    // found, which the two asserts catch first.
    int lastMenu = -1, firstToast = -1, firstAlert = -1;
    for (int i = 0; i < static_cast<int>(drawn.size()); ++i) {
        const engine::Node& node = drawn[static_cast<size_t>(i)].graphic->GetNode();
        if (under(node, "toastMenu")) {
            if (firstToast < 0) firstToast = i;
        } else if (under(node, "Alert")) {
            if (firstAlert < 0) firstAlert = i;
        } else {
            lastMenu = i;
        }
    }
    ASSERT_GE(firstToast, 0);
    ASSERT_GE(firstAlert, 0);
    EXPECT_GT(firstAlert, lastMenu) << "the alert draws over every lobby graphic";
    EXPECT_GT(firstToast, lastMenu) << "the toast draws over every lobby graphic";
    EXPECT_GT(firstToast, firstAlert) << "and over the alert";
}
