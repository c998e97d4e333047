// Screenshots of the board demo scene (build/screens/match3_board.png): the
// board's tray, its two cell tones and the candies must all show; and of the
// level screen with its heads-up display (match3_hud*.png).

#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/Match3Components.h"
#include "match3/eliminate_game.h"
#include "match3/eliminate_boardDemo.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "tests/screens/ScreenShots.h"
#include "tests/support/FakeHttpTransport.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace kesh::test;

TEST(BoardScreen, TheDemoBoardShowsItsTrayCellsCandiesAndTerrain) {
    HeadlessWorld hw;
    engine::anim::RegisterComponents();
    RegisterMatch3Components();
    engine::RegisterSceneResource(hw.World(), eliminate_boardDemo::kSceneName, "Scenes/EliminateDemo");
    hw.World().LoadScene(eliminate_boardDemo::kSceneName);
    hw.Seconds(1.0f);
    ScreenShots shots;
    // The tray's white rim, a cell's lilac tone, the exit's green chevrons.
    shots.Take(hw.World(), "match3_board", {{0xffffff}, {0xe4d2f3}, {0x3a623d, 5}});
}

namespace {

// The match-3 screen as a level opens and plays: the target panel, then the
// board with its heads-up display, a praise word and the win's words.
class HudScreen : public ::testing::Test {
protected:
    HudScreen() {
        engine::Settings::Set("/server/release_url", "https://game.example.com");
        Quon::Kesh::Net::UseTransport(std::make_unique<engine::FakeHttpTransport>());
        engine::anim::RegisterComponents();
        RegisterMatch3Components();
        eliminate_game::Register(hw.World());
        Hall_DataMgr::UserID = "u7";
        LevelDataMgr::StartLoadLevel();
        engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 0);
    }
    eliminate_menu& Board() { return *hw.World().FindComponent<eliminate_game>()->board(); }

    HeadlessWorld hw;
    ScreenShots shots;
};

TEST_F(HudScreen, TheBoardShowsStepsScoreStarsTargetsAndLevel) {
    LevelDataMgr::SetCurLevel(17);
    hw.World().LoadScene(eliminate_game::kSceneName);
    hw.Seconds(1.2f);
    shots.Take(hw.World(), "match3_hud_intro", {});
    hw.Seconds(2.0f);
    Eliminate_MenuMgr& hud = *Board().MenuMgr;
    for (int i = 0; i < 3; ++i) hud.addScore(1, Board().getWorldPos(4, 2 + i));
    hw.Seconds(0.3f);
    shots.Take(hw.World(), "match3_hud", {});
    // The praise comes once the cascade (with the board's own refills) is over.
    auto* word = hw.Get("TopCanvas/wordAnim").GetComponent<engine::anim::Animator>();
    for (int frame = 0; frame < 300 && word->CurrentState() == "wordAnim_none"; ++frame) hw.Frames(1);
    hw.Seconds(0.3f);
    shots.Take(hw.World(), "match3_hud_praise", {});
    for (auto& t : hud.targetList) t.num = 0;
    hud.isJudgeEnd = true;
    hud.judgeEnd();
    hw.Seconds(0.5f);
    shots.Take(hw.World(), "match3_hud_win", {});
}

}  // namespace
