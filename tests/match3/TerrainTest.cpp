// Terrain: hits from clears on and beside it, its pictures, the block it
// holds and lets go, and what it counts toward.

#include "tests/match3/BoardFixture.h"

#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_terrain.h"
#include "platform/ui/Image.h"

#include <ostream>

using match3_test::BoardFixture;
using match3_test::kNoMove;
using match3_test::kPlainThree;
using match3_test::Map;

namespace {

// Puts one piece of terrain on a known board, plays taps through BoardFixture, and reads back the
// terrain's hits, picture and target count. One test follows ice through its timing, a
// parameterised one plays the same match against several kinds, and the last drops a target block
// onto the exit. Each test settles the board before its first tap, and takes references to blocks
// and terrain before the move so it can follow the same objects afterwards.
Map TerrainAt(int row, int col, char kind) {
    Map terrain(8, std::string(8, '.'));
    terrain[7 - row][col] = kind;
    return terrain;
}

// Gives an empty string when the image or its sprite is absent, so a missing picture shows up as a
// failed comparison and not a null access.
std::string SpriteOf(const eliminate_terrain& t) {
    const auto* image = t.GetNode().GetComponent<engine::ui::Image>();
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

}  // namespace

class TerrainFixture : public BoardFixture {
protected:
    // Takes the first entry of the list, which is enough because these tests place a single
    // terrain; at() throws if there is none.
    eliminate_terrain& TerrainObject() const { return *Board().TerrainMgr->terrainBlockList.at(0); }
    // Returns what is still to be collected for the type, or -1 when no target has that type, so a
    // missing target cannot pass for a finished one.
    int TargetLeft(int type) const {
        for (const auto& t : Board().MenuMgr->targetList) {
            if (t.type == type) return t.num;
        }
        return -1;
    }
};

TEST_F(TerrainFixture, IceTakesThreeHitsHoldsItsBlockAndCountsWhenItGoes) {
    Map board = kNoMove;
    board[7 - 4][3] = 'v';
    Build(board, TerrainAt(1, 3, 'I'));
    Board().MenuMgr->targetList.push_back({1001, 1});
    Settle();
    eliminate_block& held = Need(1, 3);
    eliminate_terrain& ice = TerrainObject();
    EXPECT_EQ(SpriteOf(ice), "candy_ice");
    Tap(1, 3);
    EXPECT_TRUE(Board().EliminateMgr->changeBlockList.empty()) << "a block under ice cannot be picked";

    // The first tap selects the special and the second, on the same cell, sets it off; the times
    // below count from there.
    Tap(4, 3);
    Tap(4, 3);  // the column special goes off over the ice
    Seconds(0.3f);
    EXPECT_EQ(ice.TerrainData.EliminateCount, 2) << "the clear on its cell hits the ice, not the block";
    EXPECT_EQ(SpriteOf(ice), "candy_ice3");
    EXPECT_FALSE(held.isEliminateAnimation);
    Seconds(0.6f);
    // Three hits in all: the clear on the ice's own cell takes it from 3 to 2, then the cleared
    // blocks at rows 0 and 2 take one each as they finish.
    EXPECT_EQ(ice.TerrainData.EliminateCount, 0) << "the two neighbours' clears hit it as they finish";
    EXPECT_TRUE(Board().TerrainMgr->isEliminateTerrain(1, 3)) << "still shielding while it breaks";
    Seconds(0.4f);
    EXPECT_FALSE(ice.GetNode().ActiveSelf());
    EXPECT_EQ(Board().TerrainMgr->findTerrain(1, 3), nullptr);
    EXPECT_EQ(TargetLeft(1001), 0);
    EXPECT_EQ(Board().TerrainMgr->terrainList[1][3], 1000);
    Settle();
    EXPECT_FALSE(held.isEliminateAnimation) << "the block came through and was let go";
    EXPECT_EQ(held.blockRow, 0) << "released, it fell into the cleared cell below";
}

// One terrain and its state after a single plain match. kind is the map letter, hitsLeft the count
// that remains, and shown whether the terrain is still on the board.
struct HitCase {
    const char* name;
    int row, col;
    char kind;
    int hitsLeft;
    bool shown;
    const char* sprite;  // "" when hidden
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class TerrainHitFixture : public TerrainFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TerrainHitFixture, APlainMatchBesideOrOnItHitsItAsItsFlagsSay) {
    const HitCase& c = GetParam();
    Build(kPlainThree, TerrainAt(c.row, c.col, c.kind));
    Settle();
    eliminate_block& onIt = Need(c.row, c.col);
    // Copied now because onIt is a reference, and a block that gets recycled changes its type in
    // place.
    const int type = onIt.blockType;
    eliminate_terrain& terrain = TerrainObject();
    const int kind = terrain.TerrainData.TypeID;  // worn ice and rope play as the full kinds
    Board().MenuMgr->targetList.push_back({kind, 1});
    // Swapping these two completes a run in the bottom row, at the cost of one step.
    Tap(0, 2);
    Tap(0, 3);
    Settle();
    // A count of 0 does not by itself mean the terrain has gone: stone has 0 from the start and
    // stays shown, while broken ice ends at 0 and hidden.
    EXPECT_EQ(terrain.TerrainData.EliminateCount, c.hitsLeft);
    EXPECT_EQ(TargetLeft(kind), c.shown ? 1 : 0) << "terrain counts toward its target when it goes";
    EXPECT_EQ(terrain.GetNode().ActiveSelf(), c.shown);
    if (c.shown) {
        EXPECT_EQ(SpriteOf(terrain), c.sprite);
    }
    EXPECT_EQ(StepsLeft(), 19);
    // Checked only while the terrain remains, since a block it has let go may fall or be cleared.
    if (c.shown) {
        EXPECT_EQ(onIt.blockRow, c.row) << "the terrain still has its block";
        EXPECT_EQ(onIt.blockType, type);
    }
}

// (1,1) is above the middle of the run; (0,1) is inside it.
INSTANTIATE_TEST_SUITE_P(
    Terrain, TerrainHitFixture,
    ::testing::Values(HitCase{"IceWithTwoHitsLosesOneAndCracks", 1, 1, '2', 1, true, "candy_ice6"},
                      HitCase{"IceWithOneHitBreaks", 1, 1, '1', 0, false, ""},
                      HitCase{"JellyGoesAtItsOnlyHit", 1, 1, 'J', 0, false, ""},
                      HitCase{"ANeighbourDoesNotHitARope", 1, 1, 'W', 2, true, "candy_rope"},
                      HitCase{"ARopedBlockInTheRunStaysAndTheRopeFrays", 0, 1, 'W', 1, true, "candy_rope_half"},
                      HitCase{"StoneIsNeverDamaged", 1, 1, 'S', 0, true, "candy_cream"}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(TerrainFixture, ATargetBlockThatFallsOntoTheExitIsCollected) {
    Map board = kPlainThree;
    // The target block sits at (1,1), right above the exit at (0,1). The run clears the cell on
    // the exit, and the block drops into it.
    board[7 - 1][1] = 't';
    Build(board, TerrainAt(0, 1, 'E'));
    Settle();
    eliminate_block& acorn = Need(1, 1);
    Tap(0, 2);
    Tap(0, 3);
    Settle();
    // No target is added here, unlike in the tests above, so the 4 rests on the targets the board
    // starts with.
    EXPECT_EQ(TargetLeft(2010), 4);
    // A lower bound, so that further runs among the falling blocks may add to the score without
    // failing the test.
    EXPECT_GE(Score(), 20 + 1000);
    EXPECT_FALSE(acorn.isTargetBlock()) << "collected and recycled as a colour";
    EXPECT_EQ(StepsLeft(), 19);
}
