// Falling, refilling, refill colours, the hint and the dead-board shuffle.

#include "tests/match3/BoardFixture.h"

#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_terrain.h"
#include "platform/anim/Animator.h"

#include <map>
#include <ostream>
#include <set>

using match3_test::BoardFixture;
using match3_test::kNoMove;
using match3_test::kPlainThree;
using match3_test::Map;

namespace {

bool Hinting(const eliminate_block& block) {
    const auto* animator = block.GetNode().GetComponent<engine::anim::Animator>();
    return block.isBlockTipAni && animator && animator->CurrentState() == "Block_Tips";
}

}  // namespace

// Tests here build a layout, let it come to rest with Settle() and then read it back two ways:
// through the grid codes and through the block objects in blockList. The two must agree. Rows
// count from the bottom, while a Map is written top line first, so line n is row 7 - n.
class FallRefillFixture : public BoardFixture {
protected:
    // Only meaningful once the board is at rest. Cells whose curMapList entry is not above zero
    // are holes and are skipped. The grid and the block list are checked separately, because a
    // block still waiting above the board has no cell the loop could look at.
    void ExpectFullBoard() {
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                if (Board().curMapList[row][col] > 0) {
                    EXPECT_GT(Code(row, col), 0) << row << "," << col;
                }
            }
        }
        for (const auto& block : Board().blockList) EXPECT_TRUE(block->isInsidePos()) << "nobody waits above the board";
        EXPECT_FALSE(HasReadyRun(Codes()));
    }
};

TEST_F(FallRefillFixture, EmptyCellsFillStraightDownFromTheSpawnRow) {
    Map board = kNoMove;
    for (int line : {0, 1, 2}) board[line][3] = '.';
    Build(board);
    // The blocks are picked out before anything falls, so the same three objects can be followed
    // to their landing cells.
    std::vector<eliminate_block*> waiting;
    for (const auto& block : Board().blockList) {
        if (!block->isInsidePos()) waiting.push_back(block.Get());
    }
    ASSERT_EQ(waiting.size(), 3u);
    // Row 8 is one above the top row 7. All three wait there together rather than stacked at 8, 9
    // and 10.
    for (const eliminate_block* block : waiting) EXPECT_EQ(block->blockRow, 8);
    EXPECT_EQ(Code(7, 3), 0);
    Settle();
    ExpectFullBoard();
    // Which block lands in which row is left open. Three blocks giving exactly the set 5, 6, 7
    // also shows that no two share a cell.
    std::set<int> rows;
    for (const eliminate_block* block : waiting) {
        EXPECT_EQ(block->blockCol, 3) << "each came straight down its own column";
        rows.insert(block->blockRow);
    }
    EXPECT_EQ(rows, (std::set<int>{5, 6, 7}));
}

// The two holes cut column 3 off from its spawn row, so nothing can drop straight into rows 5 and
// 4. Their blocks have to slide in from column 2 or 4, which then refill from above.
TEST_F(FallRefillFixture, CellsUnderAHoleFillDiagonallyFromTheNeighbouringColumns) {
    Map board = kNoMove;
    board[0][3] = board[1][3] = '#';  // rows 7 and 6 of column 3 are holes
    board[2][3] = board[3][3] = '.';  // rows 5 and 4 start empty
    Build(board);
    Settle();
    ExpectFullBoard();
    const eliminate_block& below = Need(4, 3);
    const eliminate_block& upper = Need(5, 3);
    EXPECT_EQ(Code(4, 3), below.blockType);
    EXPECT_EQ(Code(5, 3), upper.blockType);
}

TEST_F(FallRefillFixture, AMatchedColumnRefillsAndEveryBlockComesToRestOnItsCell) {
    Build(kPlainThree);
    Settle();
    // Tapping two neighbouring cells one after the other swaps them.
    Tap(0, 2);
    Tap(0, 3);
    Settle();
    ExpectFullBoard();
    for (const auto& block : Board().blockList) {
        const engine::Vec3 p = block->GetNode().LocalPosition();
        // Cells are 80 apart and centred on the board: column 0 rests at -280, column 3 at -40 and
        // column 7 at 280. The comparison is exact, so a block that stops a fraction short of its
        // cell fails.
        EXPECT_EQ(p.x, block->blockCol * 80.0f - 280.0f);
        EXPECT_EQ(p.y, block->blockRow * 80.0f - 280.0f);
    }
}

TEST_F(FallRefillFixture, ColourModeTwoDrawsEachBagOfFiveOnceAndModeOneInPairs) {
    Build(kPlainThree);
    Eliminate_BlockMgr& blocks = *Board().BlockMgr;
    blocks.hardList.clear();
    blocks.randType = 2;
    for (int bag = 0; bag < 3; ++bag) {
        std::set<int> colours;
        // A set drops duplicates, so it can equal all five colours after five draws only if none
        // came twice. Repeating this for three bags shows that a new bag starts exactly when the
        // old one is used up.
        for (int i = 0; i < 5; ++i) colours.insert(blocks.getRandomType());
        EXPECT_EQ(colours, (std::set<int>{2001, 2002, 2003, 2004, 2005})) << "bag " << bag;
    }
    blocks.randType = 1;
    // The first draw of a pair may be any of the five colours and the second must repeat it. Two
    // pairs in a row may share a colour.
    for (int pair = 0; pair < 6; ++pair) {
        const int first = blocks.getRandomType();
        EXPECT_GE(first, 2001);
        EXPECT_LE(first, 2005);
        EXPECT_EQ(blocks.getRandomType(), first) << "pair " << pair;
    }
}

struct RefillCase {
    const char* name;
    int mode;
    int fewest, most;  // how often each colour may come among the eight refills
    bool pairs;        // every colour an even number of times
};

// GoogleTest calls this to show the parameter in its messages, which would otherwise be a dump of
// the struct's bytes.
void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.name; }

class RefillFixture : public FallRefillFixture, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(RefillFixture, ARowClearedBySpecialRefillsByTheColourMode) {
    const RefillCase& c = GetParam();
    Map board = kNoMove;
    board[7 - 3][3] = 'h';
    Build(board);
    Board().BlockMgr->randType = c.mode;
    Settle();
    std::vector<eliminate_block*> row;
    // Kept before the row is cleared, because clearing recycles these same objects: they come back
    // recoloured above the board, and their new blockType is the refill draw.
    for (int col = 0; col < 8; ++col) row.push_back(&Need(3, col));
    Tap(3, 3);
    // A second tap on the same cell sets the special off. On a plain block it would merely drop
    // the selection.
    Tap(3, 3);
    Seconds(0.8f);  // cleared and recycled, still held by the pause
    std::map<int, int> colours;
    for (const eliminate_block* block : row) {
        EXPECT_FALSE(block->isInsidePos()) << "waiting above the board";
        ++colours[block->blockType];
    }
    // A colour that never came is created with count 0 by the lookup, so it fails a minimum of 1
    // and passes a minimum of 0. The bag limits of 1 and 2 count on the eight draws starting with
    // a fresh bag: with two colours left in an old one, the draws would split 2 + 5 + 1 and one
    // colour could come three times.
    for (int colour = 2001; colour <= 2005; ++colour) {
        EXPECT_GE(colours[colour], c.fewest) << colour;
        EXPECT_LE(colours[colour], c.most) << colour;
        if (c.pairs) {
            EXPECT_EQ(colours[colour] % 2, 0) << colour;
        }
    }
}

// Eight draws: a whole bag of five and three of the next; or four pairs.
INSTANTIATE_TEST_SUITE_P(Refill, RefillFixture,
                         ::testing::Values(RefillCase{"BagModeUsesEveryColourOfABag", 2, 1, 2, false},
                                           RefillCase{"EasyModeDrawsInPairs", 1, 0, 8, true}),
                         [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

TEST_F(FallRefillFixture, TheHintShowsAfterEightIdleSecondsAndATouchClearsIt) {
    Build(kPlainThree);
    Settle();
    // This is a copy, so these three blocks can still be checked after the touch, when the
    // manager's own list may hold others.
    const auto hinted = Board().EliminateMgr->highlightBlock;
    ASSERT_EQ(hinted.size(), 3u);
    Seconds(7.5f);
    for (const auto& block : hinted) EXPECT_FALSE(Hinting(*block));
    // 7.5 s and then 8.2 s in all, one reading on each side of the eight-second limit.
    Seconds(0.7f);
    for (const auto& block : hinted) EXPECT_TRUE(Hinting(*block));

    Tap(5, 5);
    Tap(5, 5);  // select and drop: the selection is cleared, and the hint with it
    for (const auto& block : hinted) EXPECT_FALSE(Hinting(*block));
    Settle();
    // Had the idle clock run on through the touch, the hint would already be showing here.
    Seconds(7.5f);
    for (const auto& block : Board().EliminateMgr->highlightBlock) EXPECT_FALSE(Hinting(*block)) << "the wait starts over";
}

TEST_F(FallRefillFixture, ADeadBoardShufflesIntoABoardWithAMoveAndNoReadyRun) {
    Build(kNoMove);
    // Long enough for the dead board to be noticed and short enough to catch it while still
    // paused.
    Seconds(0.1f);
    EXPECT_TRUE(Board().isPause) << "the shuffle holds the board";
    EXPECT_EQ(Board().MenuMgr->resetTipCount, 1);
    Seconds(2.5f);
    EXPECT_FALSE(Board().isPause);
    Settle();
    EXPECT_FALSE(Board().JudgeMgr->inspectBlock().empty());
    EXPECT_FALSE(HasReadyRun(Codes()));
    EXPECT_EQ(StepsLeft(), 20) << "a shuffle is free";
    EXPECT_EQ(Board().MenuMgr->resetTipCount, 1);
    for (const auto& block : Board().blockList) {
        // The shuffle has to keep three things in step: the block's colour, the grid code of its
        // cell and the node's position.
        EXPECT_EQ(block->blockType, Code(block->blockRow, block->blockCol));
        EXPECT_EQ(block->GetNode().LocalPosition().x, block->blockCol * 80.0f - 280.0f);
    }
}

TEST_F(FallRefillFixture, AShuffleThatCannotFindAMoveGivesUpUnpausesAndWaitsForAChange) {
    // Two cells can never hold three in a line.
    Build({"########", "########", "########", "########", "########", "########", "########", "BG######"});
    Seconds(3.0f);
    EXPECT_EQ(Board().MenuMgr->resetTipCount, 1);
    EXPECT_TRUE(hw_.Log().Contains("no move after 1000 layouts"));
    EXPECT_FALSE(Board().isPause) << "play goes on";
    Seconds(10.0f);
    EXPECT_EQ(Board().MenuMgr->resetTipCount, 1) << "no new try until the board changes";
}

struct SlideCase {
    const char* name;
    Map column3;  // rows 7 down to 4 of column 3 ('#' hole, '.' empty); (4,3) is the cell asked about
    Map neighbours;  // rows 7 down to 4 of columns 2 and 4
    bool entersDiagonally;
};

void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class SlideFixture : public FallRefillFixture, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideFixture, ACellIsEnteredDiagonallyOnlyWhenNothingCanReachItFromAbove) {
    const SlideCase& c = GetParam();
    Map board = kNoMove;
    for (int line = 0; line < 4; ++line) {
        // Each column3 string is one cell. Each neighbours string is two, column 2 first and then
        // column 4.
        board[line][3] = c.column3[line][0];
        board[line][2] = c.neighbours[line][0];
        board[line][4] = c.neighbours[line][1];
    }
    Build(board);
    // Asked before any time passes, so the layout is still exactly the one in the table.
    EXPECT_EQ(Board().BlockMgr->getIsMove(4, 3, true), c.entersDiagonally);
}

// In the first case the hole at row 5 stops B and G above it, so (4,3) has to be entered from the
// side. The last two cases differ only in row 7 of the neighbours: with O and P beside the hole
// the cell waits for them to come in higher up, and with holes there nothing can, so the diagonal
// opens.
INSTANTIATE_TEST_SUITE_P(
    Slides, SlideFixture,
    ::testing::Values(SlideCase{"UnderAHoleRightAbove", {"B", "G", "#", "."}, {"OP", "RB", "GO", "PR"}, true},
                      SlideCase{"AnOpenColumnFillsStraight", {".", ".", ".", "."}, {"OP", "RB", "GO", "PR"}, false},
                      SlideCase{"ABlockBesideAHigherBlockerWaits", {"#", ".", ".", "."}, {"OP", "RB", "GO", "PR"}, false},
                      SlideCase{"NothingBesideAHigherBlockerSlides", {"#", ".", ".", "."}, {"##", "RB", "GO", "PR"}, true}),
    [](const ::testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

TEST_F(FallRefillFixture, BreakingIceAboveAGapKeepsTheDiagonalClosedUntilItIsGone) {
    Map board = kNoMove;
    board[4][3] = '.';  // (3,3) under the ice at (4,3)
    Map terrain(8, std::string(8, '.'));
    terrain[3][3] = '1';  // ice with one hit left
    Build(board, terrain);
    EXPECT_TRUE(Board().BlockMgr->getIsMove(3, 3, true)) << "the ice holds its cell: a blocker right above";
    Board().TerrainMgr->findTerrain(4, 3)->hitTerrain();
    // The hit alone turns the answer round, before a frame has passed and while the broken ice may
    // still be in place. Otherwise a neighbour could slide in just ahead of the straight fall.
    EXPECT_FALSE(Board().BlockMgr->getIsMove(3, 3, true)) << "the column is about to open";
    Seconds(0.4f);
    EXPECT_EQ(Board().TerrainMgr->findTerrain(4, 3), nullptr);
}
