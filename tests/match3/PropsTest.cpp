// Props on the board (armed by the prop bar, applied by a tap, or at once)
// and the end bonus that turns the steps left into fired specials.

#include "match3/Eliminate_EffectMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_PropMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_terrain.h"
#include "platform/ui/Text.h"
#include "tests/match3/BoardFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace match3_test {
namespace {

// One letter per cell, so each of the 64 cells starts as ice of type 1001 and a hit shows as a
// changed type.
const Map kAllIce(8, "IIIIIIII");

// Arms the board by writing propType directly, without bar or server, then taps a cell and reads
// the effect from the terrain, the block codes and the step count.
class PropsTest : public BoardFixture {
protected:
    // A cell without terrain gives 1000. HitCells asks only whether the type is still 1001, so ice
    // that is gone counts as hit.
    int TerrainType(int row, int col) const {
        const eliminate_terrain* t = Board().TerrainMgr->findTerrain(row, col);
        return t ? t->getTerrainType() : 1000;
    }
    // Cells whose ice took a hit.
    std::vector<std::pair<int, int>> HitCells() const {
        // Cells come out by row and then by column, so the expected lists in the cases must be
        // written in that order.
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                if (TerrainType(r, c) != 1001) out.emplace_back(r, c);
            }
        }
        return out;
    }
    bool Toasted(const std::string& text) const {
        engine::Node* layer = hw_.Find("*/toastMenu");
        if (!layer) return false;
        for (auto* t : layer->GetComponentsInChildren<engine::ui::Text>(true)) {
            if (t->GetText() == text) return true;
        }
        return false;
    }
};

TEST_F(PropsTest, ArmedPropsClearTheirCellsOnTheTappedBlock) {
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        int prop;
        int row, col;
        Cells hit;
    };
    // The hammer takes one cell and the bomb a square of three by three. At 3,3 that is rows 2 to
    // 4 and columns 2 to 4, nine cells; in a corner it is cut at the edge and leaves four.
    const std::vector<Case> cases = {
        {Eliminate_PropMgr::kHammer, 3, 3, {{3, 3}}},
        {Eliminate_PropMgr::kNine, 3, 3, {{2, 2}, {2, 3}, {2, 4}, {3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}}},
        {Eliminate_PropMgr::kNine, 0, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {Eliminate_PropMgr::kNine, 7, 7, {{6, 6}, {6, 7}, {7, 6}, {7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.prop) + " at " + std::to_string(c.row) + "," + std::to_string(c.col));
        Build(kNoMove, kAllIce);
        Settle();
        const int steps = StepsLeft();
        Board().propType = c.prop;
        Tap(c.row, c.col);
        EXPECT_EQ(Board().propType, 0);  // disarmed at once
        Seconds(1.5f);
        Settle();
        EXPECT_EQ(HitCells(), c.hit);
        EXPECT_EQ(StepsLeft(), steps);  // props spend no step
        // The board goes away before the next case builds its own, and the frame lets the
        // destruction take effect.
        hw_.World().Destroy(Board().GetNode());
        hw_.Frames(1);
    }
}

TEST_F(PropsTest, AHammerOrBombTappedWhileItsEffectPlaysIsDisarmedAndClearsNothing) {
    for (int prop : {Eliminate_PropMgr::kHammer, Eliminate_PropMgr::kNine}) {
        Build(kNoMove, kAllIce);
        Settle();
        Board().propType = prop;
        Tap(5, 5);
        Seconds(0.3f);  // the effect still plays
        // The running effect has paused the board for props. The flag is lifted by hand so that
        // the second tap is judged by the playing effect and not by the pause.
        Board().isPropPause = false;
        Board().propType = prop;
        Tap(1, 1);
        EXPECT_EQ(Board().propType, 0);
        Seconds(1.5f);
        Settle();
        // The first prop at 5,5 reaches rows and columns 4 to 6 at most, so ice lost at 1,1 could
        // only come from the second tap.
        EXPECT_EQ(TerrainType(1, 1), 1001);
        hw_.World().Destroy(Board().GetNode());
        hw_.Frames(1);
    }
}

TEST_F(PropsTest, TheColourPropMakesAColourBombOrToastsAndStaysArmed) {
    // The first string of a map is the top row, number 7, so row r is found at index 7 - r.
    Map blocks = kNoMove;
    blocks[7 - 2][2] = 'h';  // a special
    blocks[7 - 2][4] = 't';  // a target block
    Map terrain(8, "........");
    terrain[7 - 2][6] = 'I';
    Build(blocks, terrain);
    Settle();
    // The three refused cells are a special, a target block and a block under ice.
    for (auto [row, col] : {std::pair{2, 2}, std::pair{2, 4}, std::pair{2, 6}}) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        Board().propType = Eliminate_PropMgr::kColour;
        Tap(row, col);
        EXPECT_EQ(Board().propType, Eliminate_PropMgr::kColour);
        EXPECT_NE(Code(row, col), 2009);
    }
    EXPECT_TRUE(Toasted(Eliminate_PropMgr::kColourRefused));
    // The prop is still armed from the last refused tap, so it is not set again before this one.
    Tap(4, 4);
    EXPECT_EQ(Board().propType, 0);
    EXPECT_EQ(Code(4, 4), 2009);
}

TEST_F(PropsTest, AtOncePropsAddStepsOrShuffleOnlyWhenTheBoardCanTakeIt) {
    Map blocks = kPlainThree;
    blocks[7 - 5][5] = 'h';
    Build(blocks);
    Settle();
    const size_t pool = Board().blockList.size();
    Board().useProp(1001);
    // Three more than the 20 steps the board starts with.
    EXPECT_EQ(StepsLeft(), 23);
    Board().useProp(1005);
    EXPECT_EQ(Board().EffectMgr->Count("playShuffle"), 1);
    Board().useProp(1005);  // the shuffle still runs: refused
    EXPECT_EQ(Board().EffectMgr->Count("playShuffle"), 1);
    Seconds(3.0f);
    Settle();
    // The board rules give the shuffle a fresh layout with a move and no
    // ready run; specials stay where they are.
    EXPECT_EQ(Board().blockList.size(), pool);
    // The special at 5,5 keeps its cell and its code while the blocks around it are shuffled.
    EXPECT_EQ(Code(5, 5), 2006);
    EXPECT_FALSE(HasReadyRun(Codes()));
    EXPECT_FALSE(Board().JudgeMgr->inspectBlock().empty());

    // With no steps left the prop is refused, so the count stays 0 instead of rising to 3.
    Board().MenuMgr->numberOfSteps = 0;
    Board().useProp(1001);
    EXPECT_EQ(StepsLeft(), 0);
}

// The win sequence with `steps` left on `blocks`.
class EndBonusTest : public PropsTest {
protected:
    // Set by the gameEnd callback. A test that wins several times must reset it, or an earlier win
    // would hide a later failure.
    bool won = false;
    // Forces the win: the single target has 0 left, so judgeEnd finds the level complete. The 20
    // seconds leave time for the whole bonus to play out.
    void Win(const Map& blocks, int steps) {
        Build(blocks);
        Settle();
        Board().gameEnd = [this](bool w) { won = w; };
        Board().MenuMgr->numberOfSteps = steps;
        Board().MenuMgr->targetList = {{2010, 0}};
        Board().MenuMgr->isJudgeEnd = true;
        Board().MenuMgr->judgeEnd();
        Seconds(20.0f);
    }
    int Specials() const {
        int n = 0;
        for (const auto& b : Board().blockList) n += b->isPropBlock() && b->isInsidePos();
        return n;
    }
};

TEST_F(EndBonusTest, StepsLeftBecomeLineSpecialsUpToTenAndClearTheBoardAbove) {
    struct Case {
        int steps;
        int flights;
        int clearAll;
    };
    Map withSpecial = kNoMove;
    withSpecial[7 - 3][3] = 'h';
    // Up to ten steps, each step left sends out one flight. From eleven on there are no flights
    // and a single clearing of the whole board instead, so 10 and 11 mark the switch.
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{10, 10, 0}, Case{11, 0, 1}, Case{30, 0, 1}}) {
        SCOPED_TRACE(c.steps);
        won = false;
        Win(withSpecial, c.steps);
        EXPECT_TRUE(won);
        EXPECT_EQ(Board().EffectMgr->Count("flyTarget"), c.flights);
        EXPECT_EQ(Board().EffectMgr->Count("playClearAll"), c.clearAll);
        EXPECT_EQ(Specials(), 0);  // the special already there fired as well
        hw_.World().Destroy(Board().GetNode());
        hw_.Frames(1);
    }
}

TEST_F(EndBonusTest, MoreStepsThanBlocksTurnEveryCandidateIntoASpecial) {
    Map small(8, "########");
    small[7 - 0] = "BGO#####";
    small[7 - 1] = "OBG#####";
    // Nine steps meet only six blocks, so six flights leave and the three steps over find no
    // block. The sequence must still end in a win.
    Win(small, 9);
    EXPECT_TRUE(won);
    EXPECT_EQ(Board().EffectMgr->Count("flyTarget"), 6);
}

}  // namespace
}  // namespace match3_test
