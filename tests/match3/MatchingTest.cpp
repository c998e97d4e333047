// Matching: which swaps match, what a match makes, what it scores and costs.

#include "tests/match3/BoardFixture.h"

#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_MenuMgr.h"

#include <gmock/gmock.h>

#include <ostream>

using match3_test::BoardFixture;
using match3_test::kNoMove;
using match3_test::kPlainThree;
using match3_test::Map;

class MatchingFixture : public BoardFixture {};

TEST_F(MatchingFixture, ABoardWithoutRunsOffersNoMove) {
    Build(kNoMove);
    EXPECT_TRUE(Board().JudgeMgr->inspectBlock().empty());
}

TEST_F(MatchingFixture, TheMoveSearchFindsTheSwapThatMakesThree) {
    Build(kPlainThree);
    const auto move = Board().JudgeMgr->inspectBlock();
    ASSERT_EQ(move.size(), 3u) << "two partners and the block that moves in";
    // Positions are (column, row), the reverse of the (row, column) order of Need, Code and Tap.
    // The order of the list matters as well: the partners come first and the block that moves in
    // is last.
    EXPECT_EQ(move[0], engine::Vec2(1, 0));
    EXPECT_EQ(move[1], engine::Vec2(0, 0));
    EXPECT_EQ(move[2], engine::Vec2(3, 0)) << "the blue at (0,3) moves in beside the two blues";
}

TEST_F(MatchingFixture, TheMoveSearchSkipsPartnersOnTerrainThatKeepsBlocksOutOfRuns) {
    Map stone(8, std::string(8, '.'));
    // Maps are written with the top row first, so string 7 is row 0.
    stone[7][1] = 'S';  // under the middle blue of the two-blue pair in row 0
    Build(kPlainThree, stone);
    const auto move = Board().JudgeMgr->inspectBlock();
    ASSERT_EQ(move.size(), 3u) << "another swap still works";
    for (const engine::Vec2& cell : move) EXPECT_NE(cell, engine::Vec2(1, 0));
}

TEST_F(MatchingFixture, TheMoveSearchOffersASpecialBeforeAnySwap) {
    Map board = kPlainThree;
    // String 2 counts from the top, which makes it row 5; the result below gives the same cell as
    // (6, 5), column first.
    board[2][6] = 'h';  // row 5
    Build(board);
    const auto move = Board().JudgeMgr->inspectBlock();
    // A single cell is how the search marks a special to set off, as against the three cells of a
    // swap.
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0], engine::Vec2(6, 5));
}

TEST_F(MatchingFixture, ASwapMakingThreeClearsThemScoresAndSpendsOneStep) {
    Build(kPlainThree);
    Settle();
    Tap(0, 2);
    EXPECT_TRUE(Board().EliminateMgr->selectBox->ActiveSelf()) << "the first tap selects";
    Tap(0, 3);
    // Long enough for the swap to be judged, yet short enough that the blocks are still in their
    // clearing animation and no cascade has added to the score.
    Seconds(0.15f);
    EXPECT_EQ(StepsLeft(), 19);
    EXPECT_EQ(Score(), 20) << "a plain match scores kind 1 once, at its centre";
    for (int col : {0, 1, 2}) EXPECT_TRUE(Need(0, col).isEliminateAnimation) << col;
    EXPECT_FALSE(Need(0, 3).isEliminateAnimation) << "the orange that moved right stays";
    EXPECT_EQ(Code(0, 3), 2003);

    Settle();
    // At rest no run may be left over, and the loop below checks that every cleared cell was
    // filled again.
    EXPECT_FALSE(HasReadyRun(Codes()));
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) EXPECT_NE(Code(row, col), 0) << row << "," << col;
    }
    EXPECT_EQ(StepsLeft(), 19) << "cascades are free";
}

TEST_F(MatchingFixture, ASwapWithoutAMatchGoesBackAndCostsNoStep) {
    Build(kPlainThree);
    Settle();
    // These references follow the blocks, not the cells, so the same two objects can be checked on
    // the way there and after the return.
    eliminate_block& blue = Need(0, 0);
    eliminate_block& green = Need(1, 0);
    Tap(0, 0);
    Tap(1, 0);
    EXPECT_EQ(blue.blockRow, 1) << "both move there first";
    EXPECT_EQ(green.blockRow, 0);
    EXPECT_EQ(Code(1, 0), 2001) << "each writes its code into its new cell, so neither shows empty";
    EXPECT_EQ(Code(0, 0), 2002);
    Settle();
    EXPECT_EQ(blue.blockRow, 0);
    EXPECT_EQ(green.blockRow, 1);
    EXPECT_EQ(Codes(), kPlainThree);
    EXPECT_EQ(StepsLeft(), 20);
    EXPECT_EQ(Score(), 0);
    EXPECT_TRUE(Board().EliminateMgr->changeBlockList.empty());
}

TEST_F(MatchingFixture, ATapTwoCellsAwayDropsTheSelection) {
    Build(kPlainThree);
    Settle();
    Tap(0, 2);
    Tap(0, 4);
    Settle();
    EXPECT_TRUE(Board().EliminateMgr->changeBlockList.empty());
    EXPECT_FALSE(Board().EliminateMgr->selectBox->ActiveSelf());
    EXPECT_EQ(Codes(), kPlainThree);
}

TEST_F(MatchingFixture, AReadyLGivesWayToItsCornerWhichBecomesTheAreaSpecial) {
    // Column 0 rows 0-2 and row 2 columns 0-2 are blue, sharing the corner (2,0).
    Build({"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RBGOPRBG", "PRBGOPRB", "BBBGGOPR", "BOPRBGOP", "BGOPRBGO"});
    // Both blocks are taken before any time passes, while they are still in the cells they were
    // built in. No tap follows: the ready run is matched by the board itself.
    eliminate_block& corner = Need(2, 0);
    eliminate_block& foot = Need(0, 0);
    Seconds(0.5f);
    EXPECT_TRUE(corner.isEliminateAnimation);
    // At half a second the corner is still fusing; by 0.8 seconds it has turned into the special.
    Seconds(0.3f);
    EXPECT_EQ(corner.blockType, 2008) << "the foot, judged first, deferred to the corner";
    EXPECT_NE(foot.blockType, 2008);
    // The five blues count as one match. A separate match for the foot would show up as a
    // different score.
    EXPECT_EQ(Score(), 50) << "one area-special match, kind 3";
    EXPECT_EQ(StepsLeft(), 20) << "no swap, no step";
}

struct ShapeCase {
    // Also serves as the end of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    Map board;
    int fromRow, fromCol, toRow, toCol;  // the tapped pair; the first moves into the second's cell
    int special;
};

// GoogleTest finds this by argument type and prints the name of a failing case instead of the raw
// bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeFixture : public BoardFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeFixture, TheShapeMakesItsSpecialWhereTheBlockMovedIn) {
    const ShapeCase& c = GetParam();
    Build(c.board);
    Settle();
    // Taken before the taps, because the block leaves this cell and is followed through the swap,
    // the fusing and a possible fall.
    eliminate_block& moved = Need(c.fromRow, c.fromCol);
    Tap(c.fromRow, c.fromCol);
    Tap(c.toRow, c.toCol);
    Seconds(0.5f);
    EXPECT_TRUE(moved.isEliminateAnimation) << "the centre is fusing";
    EXPECT_EQ(StepsLeft(), 19);
    Seconds(0.2f);
    // The members have gone; the centre is the special now (a column special then falls into their cells).
    EXPECT_EQ(moved.blockType, c.special);
    EXPECT_FALSE(moved.isEliminateAnimation);
    // Looked up through the block's own row and column, since a column special may already have
    // dropped below the cell it was made in.
    EXPECT_EQ(Code(moved.blockRow, moved.blockCol), c.special);
    // initCol still holds the column the swipe started from: in the column case the block goes
    // from column 1 to column 0 and initCol stays 1.
    EXPECT_EQ(moved.initCol, c.fromCol);
    Settle();
    EXPECT_EQ(StepsLeft(), 19);
}

// Each board lacks one block that the first tap supplies. In the row case row 0 starts B B O B,
// and the blue from (1,2) takes the place of the O for four in a row. In the column case the blue
// from (2,1) fills row 2 of column 0 between the blues in rows 0, 1 and 3. In the crossing case
// the blue lands on (1,1), where three in row 1 meet three in column 1. The last board has one
// more blue at (0,4), which makes five.
INSTANTIATE_TEST_SUITE_P(
    Specials, ShapeFixture,
    ::testing::Values(
        ShapeCase{"FourInARowMakesTheRowSpecial",
                  {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RBGOPRBG", "PRBGOPRB", "OPRBGOPR", "GOBRBGOP", "BBOBGRGO"},
                  1, 2, 0, 2, 2006},
        ShapeCase{"FourInAColumnMakesTheColumnSpecial",
                  {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RBGOPRBG", "BRBGOPRB", "OBRBGOPR", "BOPRBGOP", "BGOPRBGO"},
                  2, 1, 2, 0, 2007},
        ShapeCase{"CrossingRunsMakeTheAreaSpecial",
                  {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RGGOPRBG", "PBBGOPRB", "OBRBGOPR", "BOBRBGOP", "BBOPRBGO"},
                  0, 1, 1, 1, 2008},
        ShapeCase{"FiveInARowMakeTheColourBomb",
                  {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RBGOPRBG", "PRBGOPRB", "OPRBGOPR", "GOBRBGOP", "BBOBBRGO"},
                  1, 2, 0, 2, 2009}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });
