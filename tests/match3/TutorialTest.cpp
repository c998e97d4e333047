// The tutorial overlay on the eight tutorial levels, over the board built
// from each level's file where the scene puts it: touches reach the board
// only through the hole, explanation steps wait for a tap, moves wait out
// the delay, skip and the end of the game end it for good, and every hole
// lies over cells of its level.

#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "match3/Eliminate_GameData.h"
#include "match3/Eliminate_LevelMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Match3Components.h"
#include "match3/eliminate_game.h"
#include "match3/eliminate_noviceMenu.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/bridge/TapTapSdk.h"
#include "platform/core/World.h"
#include "platform/services/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/match3/BoardFixture.h"
#include "tests/screens/ScreenShots.h"
#include "tests/support/FakeHttpTransport.h"

#include <gmock/gmock.h>

#include <functional>
#include <optional>
#include <regex>

namespace match3_test {
namespace {

using ::testing::Contains;

constexpr const char* kOverlay = "TopCanvas/noviceMenu";
constexpr const char* kTip = "TopCanvas/noviceMenu/tipFrame/tipText";
// A point on the dark area, away from every hole and the skip button.
constexpr engine::Vec2 kDarkArea{120, 200};
constexpr const char* kTutorialLevels[] = {"1", "2", "3", "4", "6", "11", "16", "81"};

struct Swap {
    int row, col;
    engine::Vec2 delta;  // screen pixels, y down
};

class TutorialTest : public BoardFixture {
protected:
    TutorialTest() {
        RegisterMatch3Components();
        top_ = engine::InstantiateTemplate(hw_.World(), eliminate_game::kTopCanvasTemplate, nullptr);
        top_->SetName("TopCanvas");
    }

    // The level's board where the scene puts it and the overlay as the
    // heads-up display makes it: created hidden, shown after the target intro.
    eliminate_noviceMenu& Open(int level) {
        if (!StartLevel(level)) throw std::runtime_error("level did not open");
        Board().GetNode().SetLocalPosition({0, eliminate_menu::kScreenOffsetY, 0});
        engine::Node* node = Board().MenuMgr->noviceNode.TryGet();
        if (!node) throw std::runtime_error("no overlay on a tutorial level");
        novice_ = node->GetComponent<eliminate_noviceMenu>();
        // The display shows it once the target intro has ended.
        for (int i = 0; i < 600 && !node->ActiveSelf(); ++i) hw_.Frames(1);
        if (!node->ActiveSelf()) throw std::runtime_error("the overlay never showed");
        hw_.Frames(2);
        return *novice_;
    }

    eliminate_noviceMenu& Novice() { return *novice_; }
    bool Shown(const std::string& path) const {
        const engine::Node* node = hw_.Find(path);
        return node && node->ActiveInHierarchy();
    }
    float DarkAlpha() { return Novice().GetColor().a; }
    // The board spent a step: the display has restarted the overlay's delay itself.
    void StepSpent() { hw_.Frames(1); }
    void Move(const Swap& s) { Swipe(s.row, s.col, s.delta); }

    // A swap outside the current hole that would make a run.
    std::optional<Swap> MoveOutsideTheHole() {
        const Map codes = Codes();
        const engine::ui::Rect hole = HoleWorldRect();
        auto inHole = [&](int row, int col) {
            const engine::Vec3 p = Board().getWorldPos(row, col);
            return hole.Contains({p.x, p.y});
        };
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                for (auto [dr, dc] : {std::pair{0, 1}, std::pair{-1, 0}}) {
                    const int row2 = row + dr, col2 = col + dc;
                    if (row2 < 0 || col2 >= 8 || inHole(row, col) || inHole(row2, col2)) continue;
                    Map swapped = codes;
                    std::swap(swapped[7 - row][col], swapped[7 - row2][col2]);
                    if (HasReadyRun(swapped)) return Swap{row, col, {70.0f * dc, -70.0f * dr}};
                }
            }
        }
        return std::nullopt;
    }

    // Empty once the overlay has gone.
    engine::ui::Rect HoleWorldRect() {
        engine::ui::ForceLayout(hw_.World());
        const engine::Node* mask = hw_.Find(std::string(kOverlay) + "/mask");
        return mask ? engine::ui::RectTransform::Of(*mask)->WorldRect() : engine::ui::Rect{};
    }

    std::vector<std::string> Toasts() const { return hw_.TextsUnder("TopCanvas/toastMenu"); }

    engine::Node* top_ = nullptr;
    eliminate_noviceMenu* novice_ = nullptr;
};

TEST_F(TutorialTest, TheTemplateCarriesTheOverlayAndEveryPartItLooksUp) {
    eliminate_noviceMenu& novice = Open(1);
    for (const char* part : {"mask", "tipFrame/tipText", "tipFrame/tipText/block", "fingerParent/finger", "skipBtn"})
        EXPECT_NE(hw_.Find(std::string(kOverlay) + "/" + part), nullptr) << part;
    auto* animator = hw_.Get(std::string(kOverlay) + "/fingerParent/finger").GetComponent<engine::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasState("sliderFinger_H"));
    EXPECT_TRUE(animator->HasState("ZoomFinger"));
    EXPECT_EQ(hw_.TextAt(kTip), "将三个        相连");
    EXPECT_FLOAT_EQ(DarkAlpha(), 100.0f / 255.0f);
    EXPECT_NE(novice.blockImage->GetSprite(), nullptr) << "the blue candy in the tip";
    EXPECT_TRUE(animator->IsPlaying("sliderFinger_H"));
    // Turned a quarter clockwise, left of the hole, the fingertip points into it.
    const engine::Vec2 tip = hw_.Get(std::string(kOverlay) + "/fingerParent").TransformPoint({0, 65});
    EXPECT_TRUE(HoleWorldRect().Contains(tip)) << tip.x << ", " << tip.y;
}

TEST_F(TutorialTest, TouchesReachTheBoardOnlyThroughTheHole) {
    Open(1);
    const int steps = StepsLeft();
    const Map before = Codes();
    const std::optional<Swap> outside = MoveOutsideTheHole();
    ASSERT_TRUE(outside.has_value()) << "level 1 has a move away from the hole";
    Move(*outside);
    Settle();
    EXPECT_EQ(StepsLeft(), steps) << "a swipe on the dark area reached the board";
    EXPECT_EQ(Codes(), before);

    Move({4, 3, {0, 70}});  // the hole's pair: down
    Settle();
    EXPECT_EQ(StepsLeft(), steps - 1) << "the swipe in the hole was a move";
    StepSpent();

    // While the next step waits, the overlay takes every touch.
    const Map waiting = Codes();
    Move({4, 3, {0, 70}});
    Settle(0.5f);
    EXPECT_EQ(StepsLeft(), steps - 1);
    EXPECT_EQ(Codes(), waiting);
}

TEST_F(TutorialTest, TheLastStepEndsWithAToastAndFreesTheBoard) {
    Open(1);
    const int steps = StepsLeft();
    Move({4, 3, {0, 70}});
    Settle();
    StepSpent();
    Seconds(1.6f);
    EXPECT_FALSE(Shown(kOverlay));
    EXPECT_THAT(Toasts(), Contains("教程结束"));
    const std::optional<Swap> anywhere = MoveOutsideTheHole();
    ASSERT_TRUE(anywhere.has_value());
    Move(*anywhere);
    Settle();
    EXPECT_EQ(StepsLeft(), steps - 2);
}

TEST_F(TutorialTest, AnExplanationStepWaitsForATapAndTheNextShowsAtOnce) {
    Open(6);
    ASSERT_EQ(hw_.TextAt(kTip), "        中的糖果无法消除 但是能移动");
    EXPECT_FALSE(Shown(std::string(kOverlay) + "/fingerParent"));
    Seconds(3.0f);
    EXPECT_EQ(hw_.TextAt(kTip), "        中的糖果无法消除 但是能移动") << "no timer moves it on";
    ui_.TapAt(kDarkArea);
    EXPECT_EQ(hw_.TextAt(kTip), "让我们将        向下移动");
    EXPECT_TRUE(Shown(std::string(kOverlay) + "/fingerParent"));
    // A move step ignores taps on the dark area.
    ui_.TapAt(kDarkArea);
    EXPECT_EQ(hw_.TextAt(kTip), "让我们将        向下移动");
}

TEST_F(TutorialTest, ATapWhileTheNextStepWaitsSkipsNoStep) {
    Open(6);
    StepSpent();  // a move inside the explanation step's hole
    ui_.TapAt(kDarkArea);
    Seconds(1.6f);
    EXPECT_EQ(hw_.TextAt(kTip), "让我们将        向下移动");
}

TEST_F(TutorialTest, TheNextStepShowsAfterItsLevelsDelay) {
    struct Case {
        int level;
        float delay;
        std::string next;
    };
    const Case cases[] = {{2, 1.5f, "让我们再试一次"}, {3, 1.5f, "试着将        向下移动"},
                          {4, 2.0f, "试试交换        的位置吧"}, {16, 1.5f, "尝试让        落到最下方吧"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Open(c.level);
        if (c.level == 16) ui_.TapAt(kDarkArea);  // its first step only explains
        Novice().setResetTime();  // what a spent step does, without playing the move
        EXPECT_FALSE(Shown(std::string(kOverlay) + "/tipFrame"));
        EXPECT_FALSE(Shown(std::string(kOverlay) + "/fingerParent"));
        EXPECT_FLOAT_EQ(DarkAlpha(), 1.0f / 255.0f);
        Seconds(c.delay - 0.1f);
        EXPECT_FALSE(Shown(std::string(kOverlay) + "/tipFrame"));
        Seconds(0.15f);
        EXPECT_TRUE(Shown(std::string(kOverlay) + "/tipFrame"));
        EXPECT_FLOAT_EQ(DarkAlpha(), 100.0f / 255.0f);
        EXPECT_EQ(hw_.TextAt(kTip), c.next);
        hw_.World().Destroy(Novice().GetNode());
        hw_.World().Destroy(Board().GetNode());
        hw_.Frames(1);
    }
}

struct EndCase {
    const char* name;
    std::function<void()> end;
    size_t skipEvents;
};

class TutorialEndTest : public TutorialTest {
protected:
    TutorialEndTest() {
        engine::bridge::TapTapConfig config;
        config.clientId = "client";
        config.clientToken = "token";
        config.serverUrl = "https://tap.example.com";
        engine::bridge::TapTapSdk::Current().Init(config);
        LevelDataMgr::StartLoadLevel();
        LevelDataMgr::SetCurLevel(6);  // chapter 1, level 6: game level 2
    }
    std::vector<std::string> SkipEvents() const {
        std::vector<std::string> out;
        for (const auto& r : engine::bridge::TapTapSdk::Current().AnalyticsRecords()) {
            if (r.event == "#tutorialskip") out.push_back(r.properties);
        }
        return out;
    }
};

TEST_F(TutorialEndTest, SkipAndTheEndOfTheGameEndItForTheRestOfTheLevel) {
    const EndCase cases[] = {
        {"skip", [this] { ASSERT_TRUE(ui_.Tap(std::string(kOverlay) + "/skipBtn")); }, 1},
        {"end of the game", [this] { Novice().endNovice(); }, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t sent = SkipEvents().size();
        Open(2);
        c.end();
        EXPECT_FALSE(Shown(kOverlay));
        EXPECT_EQ(SkipEvents().size(), sent + c.skipEvents);
        // Nothing brings it back: not a late delay, not being shown again.
        Novice().setResetTime();
        Seconds(2.0f);
        Novice().GetNode().SetActive(true);
        hw_.Frames(2);
        EXPECT_FALSE(Shown(kOverlay));
        EXPECT_TRUE(Novice().isEnded());
        hw_.World().Destroy(Novice().GetNode());
        hw_.World().Destroy(Board().GetNode());
        hw_.Frames(1);
    }
    const std::vector<std::string> events = SkipEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_THAT(events[0], ::testing::HasSubstr("\"#levelNum\":6,"));
    EXPECT_THAT(events[0], ::testing::HasSubstr("\"#islandNum\":1,"));
}

// Every step's hole, as the overlay lays it out over the level's board,
// covers part of at least one cell the level's map has; its text leaves one
// eight-space gap exactly when it shows a picture.
TEST_F(TutorialTest, EveryStepOfTheEightLevelsPointsAtCellsThatExist) {
    const std::regex gap(" {2,}");
    for (const char* name : kTutorialLevels) {
        const int level = std::stoi(name);
        SCOPED_TRACE(std::string("level ") + name);
        const Eliminate_Save::MapData map = *Eliminate_LevelMgr::ReadLevelFile(level).value;
        Open(level);
        int shown = 0;
        while (Shown(kOverlay)) {
            ++shown;
            const Eliminate_NoviceData::NoveiceData& step = Novice().NoviceData.curNovice;
            SCOPED_TRACE("step " + std::to_string(shown) + ": " + step.tipStr);
            const engine::ui::Rect hole = HoleWorldRect();
            EXPECT_EQ(hole.Size(), step.tipRect.Size());
            int cells = 0;
            for (int row = 0; row < 8; ++row) {
                for (int col = 0; col < 8; ++col) {
                    const engine::Vec3 c = Board().getWorldPos(row, col);
                    const bool overlaps = c.x + 40 > hole.XMin() && c.x - 40 < hole.XMax() && c.y + 40 > hole.YMin() &&
                                          c.y - 40 < hole.YMax();
                    cells += overlaps && map.mapList[row * 8 + col] > 0;
                }
            }
            EXPECT_GT(cells, 0);
            std::vector<std::string> gaps;
            for (auto it = std::sregex_iterator(step.tipStr.begin(), step.tipStr.end(), gap); it != std::sregex_iterator();
                 ++it)
                gaps.push_back(it->str());
            EXPECT_EQ(gaps, step.type ? std::vector<std::string>{std::string(8, ' ')} : std::vector<std::string>{});
            EXPECT_EQ(Shown(std::string(kTip) + "/block"), step.type != 0);
            if (step.isNext) {
                ui_.TapAt(kDarkArea);
            } else {
                Novice().setResetTime();  // what a spent step does, without playing the move
                Seconds(2.1f);
            }
        }
        EXPECT_GT(shown, 0);
        hw_.World().Destroy(Novice().GetNode());
        hw_.World().Destroy(Board().GetNode());
        hw_.Frames(1);
    }
}

// The scene of the hall level `hallLevel` with the overlay shown, as
// build/screens/`name`.png.
void ShootTutorial(int hallLevel, const std::string& name) {
    kesh::test::HeadlessWorld hw;
    RegisterMatch3Components();
    engine::Settings::Set("/server/release_url", "https://game.example.com");
    Quon::Kesh::Net::UseTransport(std::make_unique<engine::FakeHttpTransport>());
    eliminate_game::Register(hw.World());
    LevelDataMgr::StartLoadLevel();
    LevelDataMgr::SetCurLevel(hallLevel);
    hw.World().LoadScene("Eliminate");
    hw.Frames(3);
    engine::Node* node = engine::InstantiateTemplate(hw.World(), eliminate_noviceMenu::kTemplate, engine::Find("TopCanvas"));
    ASSERT_NE(node, nullptr);
    node->GetComponent<eliminate_noviceMenu>()->initNovice();
    hw.Seconds(0.6f);
    kesh::test::ScreenShots shots;
    // The tip's purple rim and cream.
    shots.Take(hw.World(), name, {{0x7a5bb5, 5}, {0xfff4dc, 20}});
}

TEST(TutorialScreen, TheOverlayDimsTheBoardButItsHole) {
    ShootTutorial(1, "match3_tutorial_first");  // level 1: the finger turned to swipe down
    ShootTutorial(6, "match3_tutorial");         // level 2: a move with a candy in the tip
    ShootTutorial(102, "match3_tutorial_rope");  // level 81: the longest tip, a terrain picture
}

}  // namespace
}  // namespace match3_test
