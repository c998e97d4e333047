// A screenshot of the board demo scene (build/screens/match3_board.png):
// the board's tray, its two cell tones and the candies must all show.

#include "match3/Match3Components.h"
#include "match3/eliminate_boardDemo.h"
#include "platform/anim/AnimComponents.h"
#include "platform/assets/Resources.h"
#include "tests/screens/ScreenShots.h"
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
