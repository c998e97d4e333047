// The heads-up display on the real match-3 scene: steps and their warning,
// score, stars, praise, the target intro and flights, the win's first part,
// the end bonus and the tutorial overlay's life, read through the screen's
// own labels, animators, sounds and toasts.

#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "match3/Eliminate_GameData.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/eliminate_game.h"
#include "match3/eliminate_menu.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/AudioEngine.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "platform/ui/Text.h"
#include "tests/support/FakeHttpTransport.h"
#include "tests/support/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

using ::testing::Contains;
using ::testing::Not;

// Prefix for the labels in the top frame; Label() adds it itself, while Shown() and StateOf() take
// full paths.
constexpr const char* kTop = "Canvas/eliminateMenu/topFrame/";
constexpr const char* kWarnSound = "Eliminate/Music/Voice/match3_game_remainingstepsmusic";
constexpr const char* kWarnVoice = "Eliminate/Music/Voice/match3_game_remainingstepsvoice";
constexpr const char* kToast = "剩余步数不多了";

// Each test gets its own headless world and loads the real scene into it. Open() leaves the board
// paused at the start of the target intro and Play() waits until it is running, so a test about
// the intro itself has to use Open().
class HudFixture : public ::testing::Test {
protected:
    // `level` from the packaged catalogue, stopped before the intro lands.
    void Open(int level) {
        engine::Settings::Set("/server/release_url", "https://game.example.com");
        // In place before the scene loads, so requests go to the fake transport and not to the
        // network.
        Quon::Kesh::Net::UseTransport(std::make_unique<engine::FakeHttpTransport>());
        engine::World& world = hw_.World();
        eliminate_game::Register(world);
        world.RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("HallCanvas"); });
        // The user id must be known before the scene loads, because the tutorial's preference key
        // starts with it, as in "u7Eliminate_Level1".
        Hall_DataMgr::UserID = "u7";
        LevelDataMgr::StartLoadLevel();
        LevelDataMgr::SetCurLevel(level);
        // The save flag is cleared so that the level starts fresh instead of resuming a game.
        engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 0);
        world.LoadScene("Eliminate");
        hw_.Frames(3);
    }
    // Opens `level` and lets the intro land.
    void Play(int level) {
        Open(level);
        // The intro is still presenting at 1.0 s and has landed by 2.5 s.
        hw_.Seconds(2.5f);
        ASSERT_FALSE(Board().isPause);
    }

    // Throws instead of handing back null, so a test without a board fails with a message and
    // Hud() can dereference the result. Looked up anew on every call, never cached.
    eliminate_menu& Board() {
        eliminate_menu* board = hw_.World().FindComponent<eliminate_game>()->board();
        if (!board) throw std::runtime_error("no board");
        return *board;
    }
    Eliminate_MenuMgr& Hud() { return *Board().MenuMgr; }
    std::string Label(const std::string& path) const { return hw_.TextAt(kTop + path); }
    // A path that does not exist also counts as not shown, so a negative check says most when the
    // same path is seen shown elsewhere.
    bool Shown(const std::string& path) const {
        engine::Node* node = engine::Find(path);
        return node && node->ActiveInHierarchy();
    }
    // Everything played since the world began, in order. A test that cares about one step has to
    // note the size first and look only at what was added.
    std::vector<std::string> Clips() {
        std::vector<std::string> out;
        for (const auto& r : engine::AudioEngine::Of(hw_.World()).Recorder()->Played()) out.push_back(r.path);
        return out;
    }
    // Toasts on the screen now (the toast layer keeps its hidden ones).
    int ToastsShown(const std::string& message) const {
        int n = 0;
        for (auto* text : hw_.Get("TopCanvas").GetComponentsInChildren<engine::ui::Text>())
            n += text->GetText() == message;
        return n;
    }
    // Gives an empty string when the node or its animator is missing.
    std::string StateOf(const std::string& path) const {
        engine::Node* node = engine::Find(path);
        auto* animator = node ? node->GetComponent<engine::anim::Animator>() : nullptr;
        return animator ? animator->CurrentState() : "";
    }
    size_t TargetIcons() const {
        engine::Node* node = engine::Find(std::string(kTop) + "rightFrame/targetNode");
        return node ? node->ChildCount() : 0;
    }

    kesh::test::HeadlessWorld hw_;
};

TEST_F(HudFixture, TheFrameShowsStepsScoreLevelAndTheStarMarkers) {
    Play(1);
    EXPECT_EQ(Label("leftFrame/stepsText"), std::to_string(Hud().numberOfSteps));
    EXPECT_EQ(Label("scoreText"), "0");
    EXPECT_EQ(Label("levelText"), LevelDataMgr::GetLevelData().LevelText + "关");
    EXPECT_EQ(hw_.World().Find("TopCanvas/textNode")->ChildCount(), 65u) << "the pop-up pool";

    Hud().setScore({1000, 2000, 3000});
    // The markers follow the thresholds evenly, 120 for every 1000 points, which fits -180 + 360 *
    // score / 3000: 1000 gives -60 and 3000 gives 180.
    const float x[] = {-60.0f, 60.0f, 180.0f};
    for (int i = 0; i < 3; ++i) {
        const std::string star = std::string(kTop) + "starSlider/Star" + std::to_string(i + 1);
        EXPECT_EQ(hw_.Get(star).LocalPosition().x, x[i]) << star;
    }
    // A threshold has to be passed, not just reached: 2000 still earns one star and 2001 earns
    // two.
    for (const auto& [score, stars] : {std::pair{2000, 1}, {2001, 2}}) {
        Hud().initSaveData(Hud().numberOfSteps, score);
        EXPECT_EQ(Hud().getScoreStar(), stars) << score;
        EXPECT_EQ(Label("scoreText"), std::to_string(score));
    }
}

TEST_F(HudFixture, TheStepsWarningSoundsOnceAtFiveAndToastsOnlyWhileTargetsAreOpen) {
    struct Case {
        int from;
        bool targetsMet;
        bool warns;
        bool toasts;
    };
    Play(1);
    // Saved before the loop, because the last case replaces the targets with an empty string.
    const std::string targets = Hud().getTargetStr();
    // Each case starts from a step count and spends one step. 6 to 5 warns, while 5 to 4 stays
    // silent, so the warning belongs to reaching five and not to being below it. With the targets
    // met the sounds still play and only the toast is left out.
    for (const Case c : {Case{6, false, true, true}, Case{5, false, false, false}, Case{6, true, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.from << (c.targetsMet ? " met" : " open"));
        Hud().setTarget(c.targetsMet ? "" : targets);
        hw_.Seconds(4.0f);  // the previous toast has gone
        const size_t before = Clips().size();
        Hud().numberOfSteps = c.from;
        Hud().lossNumberOfSteps();
        hw_.Frames(3);
        const std::vector<std::string> all = Clips();
        // Cuts off the clips of earlier cases, whose warning would otherwise be counted again.
        const std::vector<std::string> now(all.begin() + long(before), all.end());
        EXPECT_EQ(std::count(now.begin(), now.end(), kWarnSound), c.warns ? 1 : 0);
        EXPECT_EQ(std::count(now.begin(), now.end(), kWarnVoice), c.warns ? 1 : 0);
        EXPECT_EQ(ToastsShown(kToast) > 0, c.toasts);
        EXPECT_EQ(Label("leftFrame/stepsText"), std::to_string(c.from - 1));
    }
}

TEST_F(HudFixture, StepsShownNeverGoBelowZero) {
    Play(1);
    Hud().numberOfSteps = 1;
    Hud().lossNumberOfSteps();
    Hud().lossNumberOfSteps();
    // The counter itself goes 1, 0, -1 and only the label stops at zero. Added steps go on the
    // counter, so ten more show 9 and not 10.
    EXPECT_EQ(Hud().numberOfSteps, -1);
    EXPECT_EQ(Label("leftFrame/stepsText"), "0");
    Hud().addSteps(10);
    EXPECT_EQ(Label("leftFrame/stepsText"), "9");
}

TEST_F(HudFixture, ACascadeOfThreeScoresMoreEachTimeAndIsPraisedASecondAfterItsLast) {
    Play(1);
    const engine::Vec3 at = Board().getWorldPos(3, 3);
    std::vector<int> gains;
    for (int i = 0; i < 3; ++i) {
        const int before = Hud().score;
        // The n-th call of a cascade earns n times the base of 20, so three calls give 20 + 40 +
        // 60 = 120. Calls half a second apart stay in one cascade, because each starts the
        // one-second window again.
        Hud().addScore(1, at);
        gains.push_back(Hud().score - before);
        hw_.Seconds(0.5f);
    }
    EXPECT_EQ(gains, (std::vector<int>{20, 40, 60}));
    EXPECT_EQ(Label("scoreText"), "120") << "counted up within 0.2 s";
    EXPECT_NE(StateOf("TopCanvas/wordAnim"), "wordAnim_str_wa") << "not before the window closes";
    // 0.5 s have passed since the last score, so this brings it to 1.1 s and closes the window.
    hw_.Seconds(0.6f);
    EXPECT_EQ(StateOf("TopCanvas/wordAnim"), "wordAnim_str_wa");
    EXPECT_THAT(Clips(), Contains("Eliminate/Music/Voice/match3_game_w"));
    // Once the praise has been given the cascade is over, and the next score starts again at the
    // base of 20.
    const int before = Hud().score;
    Hud().addScore(1, at);
    EXPECT_EQ(Hud().score - before, 20);
}

TEST_F(HudFixture, TheCountUpKeepsItsPaceWhenTheGameIsSlowed) {
    Play(1);
    // At a tenth of the speed, a count-up tied to game time would have had only 0.025 s of its 0.2
    // s by the last reading. Reaching 1000 by then shows that it runs on unscaled time.
    engine::Time::SetTimeScale(0.1f);
    Hud().addScore(5, Board().getWorldPos(3, 3));
    hw_.Seconds(0.1f);
    const int halfway = std::stoi(Label("scoreText"));
    hw_.Seconds(0.15f);
    // Put back before the checks, so the slow speed does not outlast the part that needs it.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1000);
    EXPECT_EQ(Label("scoreText"), "1000");
}

TEST_F(HudFixture, TheIntroUnpausesTheBoardWhenTheFirstIconLands) {
    Open(1);
    // An assertion that stops the test, since targetList[0] is read further down.
    ASSERT_EQ(Hud().targetList.size(), 1u) << Hud().getTargetStr();
    EXPECT_TRUE(Board().isPause);
    hw_.Seconds(1.0f);
    EXPECT_TRUE(Board().isPause) << "the panel is still presenting the target";
    EXPECT_EQ(TargetIcons(), 0u);
    hw_.Seconds(1.5f);
    EXPECT_FALSE(Board().isPause);
    EXPECT_EQ(TargetIcons(), 1u);
    // The icon lands first; its number and the closing of the panel get another half second.
    hw_.Seconds(0.5f);
    EXPECT_EQ(Label("rightFrame/targetNode/targetBlock/numText"), std::to_string(Hud().targetList[0].num));
    EXPECT_FALSE(Shown("TopCanvas/targetMenu"));
}

TEST_F(HudFixture, SavedTargetsSetOverTheLevelsRunOneIntro) {
    Open(1);
    // Called while the first intro is still pending. The new targets have to replace the old ones
    // in both the frame and the panel; a second intro running beside the first would leave twice
    // as many icons.
    Hud().setTarget(Hud().getTargetStr());  // what a resumed game does
    hw_.Seconds(3.0f);
    EXPECT_FALSE(Board().isPause);
    EXPECT_EQ(TargetIcons(), Hud().targetList.size());
    EXPECT_EQ(hw_.Get("TopCanvas").Find("targetMenu/targetFrame/targetNode")->ChildCount(), Hud().targetList.size());
}

TEST_F(HudFixture, ALevelWithoutTargetsStillStarts) {
    Open(1);
    // With no targets there is no icon whose landing could unpause the board, so the start has to
    // come about without one.
    Hud().setTarget("");
    hw_.Seconds(3.0f);
    EXPECT_FALSE(Board().isPause);
    EXPECT_EQ(TargetIcons(), 0u);
}

TEST_F(HudFixture, ACollectedTargetCountsOnLandingAndAMetOneFliesNothing) {
    Play(1);
    // A reference into the list, good only as long as nothing calls setTarget() and rebuilds it.
    Eliminate_MenuMgr::TargetBlock& target = Hud().targetList[0];
    const int start = target.num;
    // Given a value other than zero, so that the reset by lossTarget() can be seen.
    Hud().numberOfStepsTime = 0.5f;
    Hud().lossTarget(target.type, Board().getWorldPos(3, 3), nullptr);
    // The count drops at once, but the end check is armed only after the flight. Otherwise the win
    // could start while the last item is still in the air.
    EXPECT_EQ(target.num, start - 1);
    EXPECT_FALSE(Hud().isJudgeEnd) << "armed only when the item arrives";
    EXPECT_EQ(Hud().numberOfStepsTime, 0.0f);
    hw_.Seconds(1.5f);
    EXPECT_TRUE(Hud().isJudgeEnd);
    EXPECT_EQ(Label("rightFrame/targetNode/targetBlock/numText"), std::to_string(start - 1));

    // Disarmed again by hand, so that the second half would notice if a finished target armed it.
    Hud().isJudgeEnd = false;
    target.num = 0;
    Hud().numberOfStepsTime = 0.5f;
    Hud().lossTarget(target.type, Board().getWorldPos(3, 3), nullptr);
    hw_.Seconds(1.5f);
    // A target already at zero stays there instead of going to -1, yet collecting it still resets
    // the step timer.
    EXPECT_EQ(target.num, 0);
    EXPECT_FALSE(Hud().isJudgeEnd);
    EXPECT_EQ(Hud().numberOfStepsTime, 0.0f);
}

TEST_F(HudFixture, TheWinShowsMissionCompleteThenRewardTimeThenRunsTheBoard) {
    Play(1);
    bool ended = false;
    Board().gameEnd = [&ended](bool) { ended = true; };
    // The win is set up by hand: every target at zero and the end check armed, as it would be when
    // the last item lands.
    for (auto& t : Hud().targetList) t.num = 0;
    Hud().isJudgeEnd = true;
    Hud().judgeEnd();
    EXPECT_TRUE(Board().isPause);
    hw_.Frames(2);
    EXPECT_TRUE(Shown("TopCanvas/missionCompleted"));
    EXPECT_EQ(StateOf("TopCanvas/missionCompleted"), "wordAnim_str_wcmb");
    for (const char* clip : {"Eliminate/Music/Voice/match3_game_settlement", "Eliminate/Music/Voice/match3_game_Target",
                             "Eliminate/Music/Voice/match3_game_passvoice"})
        EXPECT_THAT(Clips(), Contains(clip));
    // The first banner has given way to the second. The board is still held and the win timer has
    // not started.
    hw_.Seconds(1.2f);
    EXPECT_TRUE(Shown("TopCanvas/rewardTime"));
    EXPECT_EQ(StateOf("TopCanvas/rewardTime"), "wordAnim_str_jlsj");
    EXPECT_EQ(Board().isWinTime, 0.0f);
    // About 2.3 s after the win both banners are done, and the board is released so that the end
    // bonus can play on it.
    hw_.Seconds(1.1f);
    EXPECT_FALSE(Board().isPause);
    EXPECT_GT(Board().isWinTime, 0.0f) << "the win timer runs";
    Hud().judgeEnd();
}

TEST_F(HudFixture, TheEndBonusFollowsTheStepsLeftAndShowsZeroAfter) {
    struct Case {
        int steps;
        float wait;
    };
    Play(1);
    // No steps, ten and eleven: the wait grows with the steps left, and 10 and 11 sit on either
    // side of a jump from 1.0 to 1.5 s.
    for (const Case c : {Case{0, 0.2f}, Case{10, 1.0f}, Case{11, 1.5f}}) {
        SCOPED_TRACE(c.steps);
        Hud().numberOfSteps = c.steps;
        Hud().endBomb();
        EXPECT_FLOAT_EQ(Board().isWinTime, c.wait);
        EXPECT_EQ(Label("leftFrame/stepsText"), "0");
        // Only the label is set to zero; the counter keeps the steps that were left.
        EXPECT_EQ(Hud().numberOfSteps, c.steps);
        // Cleared, with two seconds for the bonus to play out, so that the next case reads its own
        // wait and not a remainder.
        Board().isWinTime = 0.0f;
        hw_.Seconds(2.0f);
    }
}

TEST_F(HudFixture, TheReshuffleTipPopsUpAndGoes) {
    Play(1);
    Hud().resetBlockTip();
    EXPECT_EQ(Label("scoreTipText"), "沙盘重置");
    EXPECT_TRUE(Shown(std::string(kTop) + "scoreTipText"));
    hw_.Seconds(1.5f);
    EXPECT_FALSE(Shown(std::string(kTop) + "scoreTipText"));
}

// A stand-in overlay where the real one is not packaged yet.
class TutorialHudFixture : public HudFixture {
protected:
    // The world in the base class already exists here, so its data folder can be used. The extra
    // root has to be added before Open(), because the scene looks for the overlay while it loads.
    TutorialHudFixture() {
        const std::filesystem::path root = hw_.DataDir() / "overlay";
        std::filesystem::create_directories(root / "Eliminate/Prefabs");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before its folder becomes a resource root.
        std::ofstream(root / "Eliminate/Prefabs/noviceMenu.json")
            << R"({"name": "noviceMenu", "components": [{"type": "RectTransform", "size": [750, 1334]}]})";
        engine::Resources::Get().AddRoot(root);
    }
    bool OverlayShown() const { return Shown("TopCanvas/noviceMenu"); }
};

TEST_F(TutorialHudFixture, TheOverlayWaitsForTheIntroAndLeavesAtTheWin) {
    Open(1);
    // The level is marked for this user as soon as it opens, before the overlay has been seen.
    EXPECT_EQ(engine::Prefs::GetInt("u7Eliminate_Level1", 0), 1);
    ASSERT_TRUE(Hud().noviceNode);
    EXPECT_FALSE(OverlayShown());
    hw_.Seconds(3.0f);
    EXPECT_TRUE(OverlayShown());
    for (auto& t : Hud().targetList) t.num = 0;
    Hud().isJudgeEnd = true;
    Hud().judgeEnd();
    // Checked without running a frame, so judgeEnd() itself has to take the overlay away.
    EXPECT_FALSE(OverlayShown()) << "never over the end menu";
}

TEST_F(TutorialHudFixture, TheOverlayLeavesWhenTheLevelIsLost) {
    Open(1);
    hw_.Seconds(3.0f);
    ASSERT_TRUE(OverlayShown());
    // Steps and timer are set directly so that the loss comes at once, without playing the level
    // out.
    Hud().numberOfSteps = 0;
    Hud().numberOfStepsTime = 1.0f;
    Board().setGameFail();
    hw_.Frames(2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Shown("TopCanvas/endMenu"));
}

TEST_F(TutorialHudFixture, LevelsWithoutGuidanceGetNoOverlay) {
    Open(17);  // the level file 5
    // The level number passed in and the level file are different things: 17 leads to file 5, and
    // the preference key below is built from the 5.
    ASSERT_EQ(Eliminate_GameData::CurLevel, 5);
    EXPECT_FALSE(Hud().noviceNode);
    EXPECT_EQ(engine::Prefs::GetInt("u7Eliminate_Level5", 0), 0);
}

}  // namespace

namespace {

// One packaged template and the names looked up in it as plain strings. An empty animator path
// stands for the root itself.
struct HudTemplate {
    const char* path;
    std::vector<const char*> nodes;
    // Animators below the root and the states the display plays on them.
    std::vector<std::pair<const char*, std::vector<const char*>>> states;
};

class HudTemplates : public ::testing::TestWithParam<HudTemplate> {};

// The display finds nodes and states by string, so a rename in a template breaks nothing at build
// time. This test loads each template alone, without a level, and names the missing entry.
TEST_P(HudTemplates, HoldEveryNameAndStateTheDisplayUses) {
    kesh::test::HeadlessWorld hw;
    auto tree = engine::Resources::Get().LoadTemplate(GetParam().path);
    ASSERT_TRUE(tree) << GetParam().path;
    engine::Node& root = hw.World().Instantiate(*tree, nullptr);
    for (const char* name : GetParam().nodes) EXPECT_NE(root.Find(name), nullptr) << GetParam().path << ": " << name;
    for (const auto& [path, states] : GetParam().states) {
        engine::Node* node = *path ? root.Find(path) : &root;
        auto* animator = node ? node->GetComponent<engine::anim::Animator>() : nullptr;
        // Has to stop the test, because the loop below uses the animator.
        ASSERT_TRUE(animator) << path;
        for (const char* state : states) EXPECT_TRUE(animator->HasState(state)) << path << ": " << state;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Match3, HudTemplates,
    ::testing::Values(
        HudTemplate{"Eliminate/UI/eliminateMenu",
                    {"topFrame/leftFrame/stepsText", "topFrame/scoreText", "topFrame/scoreTipText",
                     "topFrame/starSlider/Star1", "topFrame/starSlider/Star2", "topFrame/starSlider/Star3",
                     "topFrame/levelText", "topFrame/rightFrame/targetNode", "topFrame/pauseBtn"},
                    {}},
        HudTemplate{"Eliminate/UI/topCanvas",
                    {"textNode", "targetMenu/targetFrame/targetNode", "effectNode"},
                    {{"wordAnim",
                      {"wordAnim_str_cjxcw", "wordAnim_str_jcjr", "wordAnim_str_gdh", "wordAnim_str_lh", "wordAnim_str_wa"}},
                     {"missionCompleted", {"wordAnim_str_wcmb"}},
                     {"rewardTime", {"wordAnim_str_jlsj"}}}},
        HudTemplate{"Eliminate/Prefabs/scorePrefab", {"TEXT"}, {{"", {"EjectText_Ani"}}}},
        HudTemplate{"Eliminate/Prefabs/targetBlock", {"numText"}, {}}),
    [](const ::testing::TestParamInfo<HudTemplate>& info) {
        std::string name = info.param.path;
        // Test names may not contain slashes, so "Eliminate/UI/topCanvas" becomes
        // "Eliminate_UI_topCanvas".
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    });

}  // namespace
