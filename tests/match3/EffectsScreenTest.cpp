// Screenshots of the board's effects mid-play (build/screens/match3_fx_*.png):
// blasts, bursts, breaks and flights over the demo board must show bright.

#include "match3/Eliminate_EffectMgr.h"
#include "match3/Match3Components.h"
#include "match3/eliminate_block.h"
#include "match3/eliminate_boardDemo.h"
#include "match3/eliminate_menu.h"
#include "platform/anim/AnimComponents.h"
#include "platform/assets/Resources.h"
#include "platform/ui/Image.h"
#include "tests/screens/ScreenShots.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace kesh::test;

namespace {

// Loads the demo board, pauses it and lets each test start effects at chosen cells. Each shot is
// taken while the effects are still running, so the waits must stay shorter than the clips shown.
class EffectsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        // Components and the scene resource are registered before LoadScene asks for the scene by
        // name.
        engine::anim::RegisterComponents();
        RegisterMatch3Components();
        engine::RegisterSceneResource(hw.World(), eliminate_boardDemo::kSceneName, "Scenes/EliminateDemo");
        hw.World().LoadScene(eliminate_boardDemo::kSceneName);
        hw.Seconds(0.5f);
        board = hw.World().FindComponent<eliminate_menu>();
        // A fatal failure in SetUp keeps the test body from running, where Fx and Cell would
        // dereference the null board.
        ASSERT_NE(board, nullptr);
        board->isPause = true;  // the picture holds still around the effects
    }
    Eliminate_EffectMgr& Fx() const { return *board->EffectMgr; }
    engine::Vec3 Cell(int row, int col) const { return board->getWorldPos(row, col); }

    HeadlessWorld hw;
    eliminate_menu* board = nullptr;
    ScreenShots shots;
};

TEST_F(EffectsScreen, LinesBurstsAndAGlow) {
    Fx().playH(Cell(5, 3));
    Fx().playV(Cell(2, 6));
    // One burst for each colour, types 2001 to 2005 in columns 0 to 4.
    for (int c = 0; c < 5; ++c) Fx().playEliminateEffect(Cell(1, c), 2001 + c);
    Fx().playGlowball(Cell(3, 1));
    hw.Seconds(0.12f);
    shots.Take(hw.World(), "match3_fx_lines", {{0xffffff, 40}});
}

TEST_F(EffectsScreen, AreaAndColourBlastsAndTerrainBreaks) {
    Fx().playRange(Cell(4, 2));
    Fx().playColor(Cell(3, 6));
    Fx().playIce(Cell(1, 1));
    Fx().playJelly(Cell(6, 5));
    Fx().playRopeLeft(Cell(6, 1));
    Fx().playRopeRight(Cell(6, 2));
    hw.Seconds(0.15f);
    shots.Take(hw.World(), "match3_fx_area", {{0xffffff, 20}});
    // Now 1.1 s in: the area blast's 0.6 s clip is over, while the colour blast's 1.3 s clip still
    // shows.
    hw.Seconds(0.95f);
    shots.Take(hw.World(), "match3_fx_colour", {{0xffffff, 20}});
}

TEST_F(EffectsScreen, TheClearAllTheCrossAndTheProps) {
    Fx().playClearAll();
    hw.Seconds(0.6f);
    shots.Take(hw.World(), "match3_fx_clearall", {{0xffffff, 20}});
    hw.Seconds(0.6f);
    shots.Take(hw.World(), "match3_fx_clearall_flash", {{0xffffff, 20}});
    // Brings the total to 2.7 s, past the 2 s after which the board-wide clear hides, so it does
    // not cover the next effects.
    hw.Seconds(1.5f);
    Fx().playCross(Cell(4, 4));
    Fx().playHammer(Cell(1, 6));
    Fx().playNine(Cell(6, 2));
    hw.Seconds(0.2f);
    shots.Take(hw.World(), "match3_fx_cross", {{0xffffff, 20}});
    hw.Seconds(0.8f);
    shots.Take(hw.World(), "match3_fx_nine", {{0xffffff, 20}});
}

TEST_F(EffectsScreen, TheShuffleAndTheFlights) {
    Fx().playShuffle();
    // Borrowed from a block on the board so that the flying pictures have something to draw.
    const auto sprite = board->blockList.front()->blockImage->GetSprite();
    for (int i = 0; i < 4; ++i) {
        Fx().flyTarget(Cell(0, 0), Cell(7, 2 * i), nullptr);
        // Even values of i fly with a tail and odd ones without, so one shot shows both kinds.
        Fx().flyTargetSprite(Cell(7, 7), Cell(0, 2 * i), sprite, nullptr, i % 2 == 0);
    }
    // Flights last about 0.8 s, so this catches them midway.
    hw.Seconds(0.45f);
    shots.Take(hw.World(), "match3_fx_shuffle", {{0xffffff, 20}});
}

}  // namespace
