// The level scene as the player meets it: the board for the chosen level,
// the star rating, the end menu's win report, the fail panel, the revive
// and the way back to the hall.

#include "account/Events.h"
#include "account/WeChatModule.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "match3/Eliminate_GameData.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/Match3Components.h"
#include "match3/eliminate_game.h"
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/services/AudioEngine.h"
#include "platform/services/AudioNullBackend.h"
#include "platform/services/DeviceHaptics.h"
#include "tests/support/FakeHttpTransport.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "tests/screens/ScreenShots.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Written as 0xRRGGBB. The screenshots of the star rating must contain this colour.
constexpr uint32_t kPanelCream = 0xfff4e0;
constexpr uint32_t kStarGold = 0xdcbe5a;  // the rating stars' shaded gold
// Reply for check_product, the request the reward popup sends before the game goes back to the
// hall.
constexpr const char* kTotals = R"({"code":1,"msg":"","data":{"health":30,"coin":1060,"diamond":5}})";

// The thresholds may be empty, too few, all zero or in falling order; such lists are part of what
// is tested.
struct StarCase {
    std::vector<int> thresholds;
    int score;
    int stars;
};

TEST(StarRating, ScoresAboveEachThresholdAndBadThresholdsFallBack) {
    // A star needs a score strictly above its threshold: 1000 against 1000 gives none, 1001 gives
    // one. The unusable lists give the counts that 1000, 2000 and 3000 would, so {0, 0, 0} with a
    // score of 10 earns no star rather than three.
    const StarCase cases[] = {
        {{1000, 2000, 3000}, 1000, 0}, {{1000, 2000, 3000}, 1001, 1}, {{1000, 2000, 3000}, 2000, 1},
        {{1000, 2000, 3000}, 2001, 2}, {{1000, 2000, 3000}, 3001, 3}, {{}, 1500, 1},
        {{3000, 2000, 1000}, 2500, 2}, {{0, 0, 0}, 10, 0},           {{500, 900}, 2100, 2},
    };
    for (const StarCase& c : cases) {
        Eliminate_MenuMgr menu;
        menu.setScore(c.thresholds);
        menu.score = c.score;
        EXPECT_EQ(menu.getScoreStar(), c.stars) << "score " << c.score;
    }
}

TEST(StarRating, MarkersSitWhereTheirThresholdsFallOnTheBar) {
    Eliminate_MenuMgr menu;
    // The bar is 360 wide and centred on 0, with the last threshold at its right end: 1000 * 360 /
    // 3000 = 120, and 120 - 180 = -60.
    menu.setScore({1000, 2000, 3000});
    EXPECT_EQ(menu.starMarkerX(0), -60);
    EXPECT_EQ(menu.starMarkerX(1), 60);
    EXPECT_EQ(menu.starMarkerX(2), 180);
    // 96 - 180 = -84, so the division drops its fraction before the shift.
    menu.setScore({700, 1500, 2600});  // 700*360/2600 = 96 (truncated)
    EXPECT_EQ(menu.starMarkerX(0), -84);
}

// Opens level 1 in the real level scene over a fake HTTP transport. Requests stay pending until a
// test calls Answer, which lets it look at the game while it waits for a reply. The constructor
// leaves the board running with the tutorial skipped.
class EndMenuFixture : public ::testing::Test {
protected:
    EndMenuFixture() {
        engine::Settings::Set("/server/release_url", "https://game.example.com");
        auto fake = std::make_unique<engine::FakeHttpTransport>();
        // The raw pointer is taken before ownership moves to Net. It does not own the transport
        // and is good only while Net keeps this one.
        fake_ = fake.get();
        Quon::Kesh::Net::UseTransport(std::move(fake));
        engine::World& world = hw_.World();
        // Scenes and components are registered before LoadScene builds the level from them.
        eliminate_game::Register(world);
        RegisterMatch3Components();  // as the app does: the tutorial and the star rating's clip receiver
        // A single root node is enough, since the tests only ask which scene is active.
        world.RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("HallCanvas"); });
        Hall_DataMgr::UserID = "u7";
        LevelDataMgr::StartLoadLevel();
        LevelDataMgr::SetCurLevel(1);
        engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 0);
        world.LoadScene("Eliminate");
        hw_.Seconds(2.0f);  // the target intro: the board runs once its icon has landed
        SkipTutorial();
    }

    // Level 1 teaches the game first; a player who knows it skips the lesson.
    void SkipTutorial() {
        constexpr const char* kSkip = "TopCanvas/noviceMenu/skipBtn";
        // The tutorial appears some frames after the intro, so this looks for its button for at
        // most 120 frames. The result of the tap is not asserted here.
        for (int i = 0; i < 120 && !hw_.Find(kSkip); ++i) hw_.Frames(1);
        ui_.Tap(kSkip);
        hw_.Frames(2);
    }

    eliminate_menu& Board() {
        eliminate_menu* board = hw_.World().FindComponent<eliminate_game>()->board();
        // An exception ends the test with a readable failure instead of a null dereference.
        if (!board) throw std::runtime_error("no board");
        return *board;
    }
    // The board's own end of the level, as its tick reports it.
    void EndLevel(bool won) {
        // Calls the handler directly, which skips the board's own win sequence. The second that
        // follows lets the end menu open.
        Board().gameEnd(won);
        hw_.Seconds(1.0f);
    }
    // Counts requests whose URL contains the path, answered or not, since the transport was
    // created.
    int Sent(const std::string& path) const {
        int n = 0;
        for (const auto& r : fake_->Requests()) n += r.url.find(path) != std::string::npos;
        return n;
    }
    // Later matches overwrite earlier ones, so this is the newest body, or an empty string if the
    // path was never requested.
    std::string LastBody(const std::string& path) const {
        std::string body;
        for (const auto& r : fake_->Requests()) {
            if (r.url.find(path) != std::string::npos) body = r.body;
        }
        return body;
    }
    void Answer(const std::string& path, const std::string& body) {
        auto index = fake_->FindPending(path);
        // A failed assertion here leaves only this helper; the calling test carries on. The two
        // frames after the answer let its handlers run.
        ASSERT_TRUE(index) << path;
        fake_->Answer(*index, 200, body);
        hw_.Frames(2);
    }
    // False for a missing node as well as for one hidden by itself or by a parent.
    bool Shown(const std::string& path) {
        engine::Node* node = engine::Find(path);
        return node && node->ActiveInHierarchy();
    }

    kesh::test::HeadlessWorld hw_;
    // Built from hw_, so it must stay declared after it: members are initialised in the order of
    // declaration.
    kesh::test::UiDriver ui_{hw_.World()};
    engine::FakeHttpTransport* fake_ = nullptr;
};

TEST_F(EndMenuFixture, StartsTheChosenLevelOnAPlayableBoardAndAsksForTheProps) {
    EXPECT_EQ(Eliminate_GameData::CurLevel, LevelDataMgr::GetLevelData().GameLevel);
    EXPECT_TRUE(Board().isLoad);
    EXPECT_FALSE(Board().isPause);
    EXPECT_GT(Board().MenuMgr->numberOfSteps, 0);
    EXPECT_THAT(LastBody("/app/game/get_items"), HasSubstr("game_id=4"));
    EXPECT_FALSE(Shown("TopCanvas/endMenu"));
}

TEST_F(EndMenuFixture, AWinIsReportedOnceAndNextWaitsForTheReply) {
    // The key joins the user id and the level, for example u7Eliminate_Level1_Count for level 1.
    const std::string counter = "u7Eliminate_Level" + std::to_string(Eliminate_GameData::CurLevel) + "_Count";
    // The counter and the flag start above zero so that a 0 after the win proves a reset. Reading
    // them back with a default of -1 also tells a stored 0 from a missing key.
    engine::Prefs::SetInt(counter, 3);
    engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 1);
    Board().MenuMgr->setScore({1000, 2000, 3000});
    // Above 1000 and 2000 but not 3000, hence stars=2 in the report.
    Board().MenuMgr->score = 2500;
    EndLevel(true);
    EndLevel(true);  // a second end while the menu is open changes nothing

    ASSERT_EQ(Sent("/app/game/end"), 1);
    const std::string body = LastBody("/app/game/end");
    for (const char* field : {"game_id=4", "level_id=1", "status=1", "score=2500", "stars=2"}) {
        EXPECT_THAT(body, HasSubstr(field));
    }
    EXPECT_EQ(engine::Prefs::GetInt(counter, -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt(Eliminate_SaveMgr::FlagKey(), -1), 0);
    EXPECT_TRUE(Shown("TopCanvas/endMenu/winMenu"));

    ASSERT_TRUE(ui_.Tap("TopCanvas/endMenu/winMenu/nextBtn"));
    // The tap reached the button, yet even after six seconds the scene must not change while the
    // report is unanswered.
    hw_.Seconds(6.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Eliminate");  // still waiting for the report's reply

    Answer("/app/game/end", R"({"code":1,"msg":""})");
    ASSERT_TRUE(ui_.Tap("TopCanvas/endMenu/winMenu/nextBtn"));
    // A second tap while the totals are on their way must not ask for them again.
    ui_.Tap("TopCanvas/endMenu/winMenu/nextBtn");
    hw_.Frames(2);
    EXPECT_EQ(Sent("/app/game/check_product"), 1);  // the reward popup asks for the totals once
    Answer("/app/game/check_product", kTotals);
    hw_.Seconds(8.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
    // Next moves the chosen level from 1 to 2, whereas closing the menu, as in the next test,
    // leaves it at 1.
    EXPECT_EQ(LevelDataMgr::GetCurLevel(), 2);
    EXPECT_EQ(Sent("/app/game/end"), 1);
}

TEST_F(EndMenuFixture, AWinReplyThatIsNotJsonStillFreesTheButtons) {
    EndLevel(true);
    // A body that cannot be parsed still counts as the end of the wait. If it did not, the player
    // would be stuck on the win menu.
    Answer("/app/game/end", "<html>502</html>");
    ASSERT_TRUE(ui_.Tap("TopCanvas/endMenu/winMenu/closeBtn"));
    hw_.Frames(2);
    Answer("/app/game/check_product", kTotals);
    hw_.Seconds(8.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
    EXPECT_EQ(LevelDataMgr::GetCurLevel(), 1);
}

TEST_F(EndMenuFixture, ALossPostsNothingUntilGivenUpAndARevivePlaysOn) {
    // Taken before the loss, as the base for the ten steps a revive adds.
    const int steps = Board().MenuMgr->numberOfSteps;
    EndLevel(false);
    EXPECT_EQ(Sent("/app/game/end"), 0);
    EXPECT_TRUE(Shown("TopCanvas/endMenu/failMenu"));
    EXPECT_FALSE(Shown("TopCanvas/endMenu/failMenu/Button_twoButton/Button_fenxiang"));

    ASSERT_TRUE(ui_.Tap("TopCanvas/endMenu/failMenu/Button_twoButton/Button_goumai"));
    // The first revive is still pending, so this tap must not send another one.
    ui_.Tap("TopCanvas/endMenu/failMenu/Button_twoButton/Button_goumai");
    EXPECT_EQ(Sent("/app/game/revive"), 1);
    Answer("/app/game/revive", R"({"code":1,"msg":"","data":{}})");
    hw_.Seconds(2.0f);
    EXPECT_EQ(Board().MenuMgr->numberOfSteps, steps + 10);
    EXPECT_FALSE(Board().isPause);
    EXPECT_FALSE(Shown("TopCanvas/endMenu"));

    // Loses again after the revive. This time closing the panel gives the level up, and that is
    // what sends the report, once for two taps.
    EndLevel(false);
    ASSERT_TRUE(ui_.Tap("TopCanvas/endMenu/failMenu/closeBtn"));
    ui_.Tap("TopCanvas/endMenu/failMenu/closeBtn");
    hw_.Frames(2);
    ASSERT_EQ(Sent("/app/game/end"), 1);
    for (const char* field : {"status=0", "score=0", "stars=0"}) {
        EXPECT_THAT(LastBody("/app/game/end"), HasSubstr(field));
    }
    hw_.Seconds(3.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
}

// The win's star rating plays its clip: each earned star lands with the star
// sound and a shake (when the player allows vibration); unearned stars stay
// hidden and silent, and the pose stays once the clip has stopped.
class StarRatingFixture : public EndMenuFixture, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr const char* kRating = "TopCanvas/endMenu/starEvaluate";

    // Counts over the whole recording, so a test has to subtract the count from before. The same
    // goes for Shakes.
    int StarSounds() {
        int n = 0;
        for (const auto& r : engine::AudioEngine::Of(hw_.World()).Recorder()->Played())
            n += r.path == "Eliminate/Music/Voice/match3_game_stary";
        return n;
    }
    static size_t Shakes() { return engine::DeviceHaptics::Current().Pulses().size(); }
    engine::anim::Animator& Rating() { return *hw_.Get(kRating).GetComponent<engine::anim::Animator>(); }
};

TEST_P(StarRatingFixture, TwoStarsLandOneAfterTheOtherWithASoundAndAShakeEach) {
    const bool vibrate = GetParam();
    // Set before the level ends, because the stars read the switch as they land.
    MusicMgr::SetPhoneShock(vibrate);
    Board().MenuMgr->setScore({1000, 2000, 3000});
    Board().MenuMgr->score = 2500;
    const int sounds = StarSounds();
    const size_t shakes = Shakes();
    // Used instead of EndLevel, whose one-second wait would run past the landing of the first
    // star.
    Board().gameEnd(true);
    hw_.Frames(1);
    ASSERT_TRUE(Shown(kRating));
    EXPECT_TRUE(Rating().IsPlaying("starEvaluate"));
    EXPECT_FALSE(Shown(std::string(kRating) + "/box/star3"));

    hw_.Seconds(0.7f);  // the first star has landed, the second is falling
    EXPECT_EQ(StarSounds() - sounds, 1);
    kesh::test::ScreenShots shots;
    shots.Take(hw_.World(), "match3_stars_landing", {{kPanelCream}});

    hw_.Seconds(1.5f);
    EXPECT_EQ(StarSounds() - sounds, 2);
    // The sounds play either way; only the shakes depend on the switch.
    EXPECT_EQ(Shakes() - shakes, vibrate ? 2u : 0u);
    EXPECT_FALSE(Rating().Enabled());  // stopped at its end: the pose stays
    EXPECT_FLOAT_EQ(hw_.Get(std::string(kRating) + "/box/star2").LocalScale().x, 1.0f);
    shots.Take(hw_.World(), "match3_stars_end", {{kPanelCream}});
    // Gold where the two earned stars sit, only the empty slot where the third would.
    const auto gold = [&shots](int x, int y) {
        // Searches the 60 by 60 pixel square centred on (x, y) in the newest shot, so it must run
        // after the shot of the end pose.
        return kesh::test::CountColour(shots.Last(), kStarGold, 28, x - 30, y - 30, x + 30, y + 30);
    };
    EXPECT_GT(gold(245, 267), 40);
    EXPECT_GT(gold(375, 237), 40);
    EXPECT_LT(gold(505, 267), 10);  // a few ray pixels, no star
}

// Runs the test twice, with vibration off and on.
INSTANTIATE_TEST_SUITE_P(VibrationSwitch, StarRatingFixture, ::testing::Bool());

// The fail panel's share button is hidden when the panel opens; a build or
// template that shows it gets a share that revives only for itself.
class ShareFixture : public EndMenuFixture {
protected:
    static constexpr const char* kShareBtn = "TopCanvas/endMenu/failMenu/Button_twoButton/Button_fenxiang";

    // Emits the event that carries a share's result, whoever started the share. This lets a test
    // deliver answers that the fail panel never asked for.
    void WeChatAnswers(bool result) {
        Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Emit(
            Quon::Kesh::WeChatModule::wxCallbackStruct{"wxShareResultCallback", result, result ? "" : "cancelled"});
        hw_.Seconds(1.0f);
    }
    void TapShare() {
        engine::Node* panel = engine::Find("TopCanvas/endMenu/failMenu");
        engine::Node* button = panel ? panel->Find("Button_twoButton/Button_fenxiang") : nullptr;
        ASSERT_NE(button, nullptr);
        // Opening the panel hides the button, so it is shown again before each tap.
        button->SetActive(true);
        ASSERT_TRUE(ui_.Tap(kShareBtn));
    }
    // The link, title and summary of the newest share, or an empty list if WeChat was never
    // called.
    std::vector<std::string> LastShare() const {
        const auto calls = engine::bridge::JavaBridge::Current().CallsTo(engine::bridge::kWeChatClass, "shareUrlWx");
        if (calls.empty()) return {};
        const auto& args = calls.back().args;
        return {engine::bridge::TextArg(args, 0), engine::bridge::TextArg(args, 1), engine::bridge::TextArg(args, 2)};
    }
};

TEST_F(ShareFixture, OnlyAShareThisFailPanelStartedGrantsTenStepsOnce) {
    const int steps = Board().MenuMgr->numberOfSteps;
    // Answers that arrive with no share pending must change nothing, neither before the level ends
    // nor while the fail panel is open.
    WeChatAnswers(true);  // a share from another screen, before the level ended
    EndLevel(false);
    EXPECT_FALSE(Shown(kShareBtn)) << "hidden each time the fail panel opens";
    WeChatAnswers(true);  // still nobody here asked for it
    EXPECT_TRUE(Shown("TopCanvas/endMenu/failMenu"));

    TapShare();
    // The cancelled answer uses up the pending share, so the success that follows finds none and
    // grants nothing.
    WeChatAnswers(false);  // cancelled: ends this share
    WeChatAnswers(true);
    EXPECT_TRUE(Shown("TopCanvas/endMenu/failMenu"));
    EXPECT_EQ(Board().MenuMgr->numberOfSteps, steps);

    TapShare();
    WeChatAnswers(true);
    EXPECT_EQ(Board().MenuMgr->numberOfSteps, steps + 10);
    EXPECT_FALSE(Shown("TopCanvas/endMenu"));
    EXPECT_EQ(hw_.TextAt("*/toastMenu/toastTip/Text"), "续关成功");
    // The share was used up by the first success, so the steps stay at ten above the start.
    WeChatAnswers(true);  // a late second answer
    EXPECT_EQ(Board().MenuMgr->numberOfSteps, steps + 10);
    EXPECT_EQ(Sent("/app/game/end"), 0);
}

TEST_F(ShareFixture, AShareThatReturnsAfterARevivePlayedOnGrantsNothing) {
    const int steps = Board().MenuMgr->numberOfSteps;
    EndLevel(false);
    TapShare();
    // Revives by purchase while the share is still unanswered. The later success must not add a
    // second ten, so the total is steps + 10 and not steps + 20.
    ASSERT_TRUE(ui_.Tap("TopCanvas/endMenu/failMenu/Button_twoButton/Button_goumai"));
    Answer("/app/game/revive", R"({"code":1,"msg":"","data":{}})");
    WeChatAnswers(true);
    hw_.Seconds(1.0f);
    EXPECT_EQ(Board().MenuMgr->numberOfSteps, steps + 10);
}

TEST_F(ShareFixture, SharesTheServersLinkOrTheLandingPageBeforeItArrives) {
    engine::Settings::Set("/share/landing_url", "https://www.example.com/app/app/share");
    EndLevel(false);
    // The request for the share contents is still unanswered here, so the link comes from the
    // setting and the texts are the built-in ones.
    TapShare();
    EXPECT_THAT(LastShare(), ElementsAre("https://www.example.com/app/app/share", "Plumora",
                                         eliminate_endMenu::kDefaultShareSummary));
    // The reply holds two links. The check below expects target_url, the one without the query.
    Answer("/app/app/get_share_contents",
           R"({"code":1,"msg":"","data":{"wechat":{"title":"来玩","summary":"差一步","target_url":"https://game.example.com/s",)"
           R"("share_url":"https://game.example.com/s?from=hall","reward":{"type":1,"value":5}}}})");
    TapShare();
    EXPECT_THAT(LastShare(), ElementsAre("https://game.example.com/s", "来玩", "差一步"));
}

TEST_F(ShareFixture, WithoutWeChatTheShareOnlyTellsThePlayer) {
    // Set before the panel opens and the button is tapped. The tap must end in a toast, with no
    // call to the bridge.
    engine::Settings::Set("/wechat/installed", false);
    EndLevel(false);
    TapShare();
    hw_.Frames(2);
    EXPECT_TRUE(LastShare().empty());
    EXPECT_EQ(hw_.TextAt("*/toastMenu/toastTip/Text"), eliminate_endMenu::kNoWeChatToast);
}

}  // namespace

namespace {

// Adds the step these tests share: opening the pause menu from the board and waiting until it has
// come in.
class SetMenuFixture : public EndMenuFixture {
protected:
    void Pause() {
        ASSERT_TRUE(ui_.Tap("Canvas/eliminateMenu/topFrame/pauseBtn"));
        hw_.Seconds(1.0f);
    }
};

TEST_F(SetMenuFixture, PausesUntilClosedAndThePauseButtonIsDeadMeanwhile) {
    Pause();
    EXPECT_TRUE(Board().isPause);
    EXPECT_TRUE(Shown("TopCanvas/setMenu/BG"));
    ASSERT_TRUE(ui_.Tap("TopCanvas/setMenu/BG/Button_Close"));
    EXPECT_FALSE(Board().isPause);  // at once, before the menu has gone
    hw_.Seconds(1.0f);
    EXPECT_FALSE(Shown("TopCanvas/setMenu"));
}

TEST_F(SetMenuFixture, TheSoundSwitchTurnsTheEffectsOffAndOn) {
    Pause();
    ASSERT_TRUE(MusicMgr::GetSoundVolume());
    // The switch is a pair of buttons. Tapping Switch_On turns the sound off and brings up
    // Switch_Off, which turns it on again.
    ASSERT_TRUE(ui_.Tap("TopCanvas/setMenu/BG/Switches/Sound_Switch_On/Switch_On"));
    EXPECT_FALSE(MusicMgr::GetSoundVolume());
    EXPECT_TRUE(Shown("TopCanvas/setMenu/BG/Switches/Sound_Switch_On/Switch_Off"));
    ASSERT_TRUE(ui_.Tap("TopCanvas/setMenu/BG/Switches/Sound_Switch_On/Switch_Off"));
    EXPECT_TRUE(MusicMgr::GetSoundVolume());
}

TEST_F(SetMenuFixture, RestartSendsOneStartPerTapUntilItsReplyAndAFailureUnlocks) {
    Pause();
    ASSERT_TRUE(ui_.Tap("TopCanvas/setMenu/BG/Button_Reset"));
    hw_.Seconds(1.0f);
    ASSERT_TRUE(ui_.Tap("TopCanvas/setMenu/restartMenu/BG/restartBtn"));
    // The first start request is unanswered, so this tap is ignored and the count stays at one.
    ui_.Tap("TopCanvas/setMenu/restartMenu/BG/restartBtn");
    EXPECT_EQ(Sent("/app/game/start"), 1);
    // An unreadable reply counts as a failure: the scene stays and the button works again, which
    // the second request proves.
    Answer("/app/game/start", "not json");
    ASSERT_TRUE(ui_.Tap("TopCanvas/setMenu/restartMenu/BG/restartBtn"));
    EXPECT_EQ(Sent("/app/game/start"), 2);
    Answer("/app/game/start", R"({"code":1,"msg":"","data":{}})");
    hw_.Seconds(3.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Eliminate");
    // The first request came from the fixture's own load of the scene. A restart that kept the old
    // scene would leave the count at one.
    EXPECT_EQ(Sent("/app/game/get_items"), 2);  // the scene was built anew
}

TEST_F(SetMenuFixture, LeavingForTheHallReportsNothing) {
    Pause();
    ASSERT_TRUE(ui_.Tap("TopCanvas/setMenu/BG/Button_Exit"));
    hw_.Seconds(1.0f);
    ASSERT_TRUE(ui_.Tap("TopCanvas/setMenu/backtohomeMenu/BG/Button_confirm"));
    hw_.Seconds(3.0f);
    EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
    // Walking out through the pause menu is not a loss, unlike closing the fail panel, which
    // reports status=0.
    EXPECT_EQ(Sent("/app/game/end"), 0);
}

}  // namespace
