// Special blocks going off and the combos of two specials: which cells go,
// when, and what they score.

#include "tests/match3/BoardFixture.h"

#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_MenuMgr.h"

#include <algorithm>
#include <ostream>

using match3_test::BoardFixture;
using match3_test::Map;

namespace {

// The board without moves of the matching tests, with two cells of row 3 given.
Map WithRow3Pair(char left, char right) {
    Map board = {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RBGOPRBG", "PRBGOPRB", "OPRBGOPR", "GOPRBGOP", "BGOPRBGO"};
    board[4][3] = left;   // line 4 from the top is row 3
    board[4][4] = right;
    return board;
}

int CountOf(const Map& codes, char c) {
    int n = 0;
    for (const auto& line : codes) n += static_cast<int>(std::count(line.begin(), line.end(), c));
    return n;
}

}  // namespace

class SpecialsFixture : public BoardFixture {};

TEST_F(SpecialsFixture, ARowSpecialTappedTwiceClearsItsRowAtFiftyABlock) {
    Build(WithRow3Pair('h', 'O'));
    Settle();
    Tap(3, 3);
    Tap(3, 3);
    EXPECT_EQ(StepsLeft(), 19);
    EXPECT_TRUE(Board().isPropPause) << "the board holds still while it goes off";
    Seconds(0.2f);
    EXPECT_EQ(Score(), 0) << "the row goes after a quarter second";
    Seconds(0.1f);
    EXPECT_EQ(Score(), 7 * 50);
    for (int col = 0; col < 8; ++col) EXPECT_TRUE(Need(3, col).isEliminateAnimation) << col;
    EXPECT_FALSE(Need(2, 3).isEliminateAnimation);
    Settle();
    EXPECT_EQ(StepsLeft(), 19);
    EXPECT_FALSE(HasReadyRun(Codes()));
}

TEST_F(SpecialsFixture, AColourBombTappedTwiceOnlyDropsTheSelection) {
    Build(WithRow3Pair('c', 'O'));
    Settle();
    Tap(3, 3);
    Tap(3, 3);
    Settle();
    EXPECT_EQ(StepsLeft(), 20);
    EXPECT_EQ(Score(), 0);
    EXPECT_EQ(Code(3, 3), 2009);
    EXPECT_TRUE(Board().EliminateMgr->changeBlockList.empty());
}

TEST_F(SpecialsFixture, AColumnSpecialSwappedWithAColourFiresAtItsNewCell) {
    Build(WithRow3Pair('v', 'O'));
    Settle();
    eliminate_block& special = Need(3, 3);
    Tap(3, 3);
    Tap(3, 4);
    Seconds(0.1f);
    EXPECT_EQ(special.blockCol, 4);
    EXPECT_TRUE(special.isEliminateAnimation);
    Seconds(0.3f);
    EXPECT_EQ(Score(), 7 * 50) << "column 4 goes, the special's own cell aside";
    Settle();
    EXPECT_EQ(StepsLeft(), 19) << "one step in all";
}

struct ComboCase {
    const char* name;
    char first, second;    // row 3, columns 3 and 4; the first is tapped first and moves
    float quiet, loud;     // seconds after the second tap: nothing yet / the area has gone
    int cleared;           // blocks the area clears at 50 each (-1: every block of the partner's colour)
};

void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }

class ComboFixture : public BoardFixture, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboFixture, TheComboClearsItsAreaAfterItsDelay) {
    const ComboCase& c = GetParam();
    Build(WithRow3Pair(c.first, c.second));
    Settle();
    const int cleared = c.cleared >= 0 ? c.cleared : CountOf(Codes(), c.second) - 1;
    Tap(3, 3);
    Tap(3, 4);
    EXPECT_EQ(StepsLeft(), 19);
    Seconds(c.quiet);
    EXPECT_EQ(Score(), 0);
    Seconds(c.loud - c.quiet);
    EXPECT_EQ(Score(), cleared * 50);
    Settle();
    EXPECT_EQ(StepsLeft(), 19);
    EXPECT_FALSE(HasReadyRun(Codes()));
}

// Row 3 and column 4 around (3,4), less the two specials: 13 blocks. Two
// area specials reach 37 cells of the diamond of radius 4, less the pair.
// A line with an area clears rows 2 to 4 first (22 blocks), its columns
// half a second later. Two colour bombs take every other block.
INSTANTIATE_TEST_SUITE_P(
    Combos, ComboFixture,
    ::testing::Values(ComboCase{"TwoLineSpecialsClearACross", 'h', 'v', 0.45f, 0.55f, 13},
                      ComboCase{"TwoAreaSpecialsClearTheBigDiamond", 'a', 'a', 0.7f, 0.8f, 35},
                      ComboCase{"ALineAndAnAreaClearThreeRowsFirst", 'h', 'a', 0.7f, 0.8f, 22},
                      ComboCase{"AColourBombTakesEveryBlockOfItsPartnersColour", 'c', 'O', 1.2f, 1.3f, -1},
                      ComboCase{"TwoColourBombsClearTheBoard", 'c', 'c', 1.2f, 1.3f, 62}),
    [](const ::testing::TestParamInfo<ComboCase>& info) { return std::string(info.param.name); });

TEST_F(SpecialsFixture, ALineAndAnAreaClearTheirThreeColumnsHalfASecondAfterTheRows) {
    Build(WithRow3Pair('h', 'a'));
    Settle();
    Tap(3, 3);
    Tap(3, 4);
    Seconds(0.8f);
    const int rows = Score();
    Seconds(0.45f);
    EXPECT_GT(Score(), rows) << "the columns go at 1.25 s";
}

TEST_F(SpecialsFixture, AnAreaSpecialInACornerClearsOnlyCellsOnTheBoard) {
    Map board = {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RBGOPRBG", "PRBGOPRB", "OPRBGOPR", "GOPRBGOP", "aGOPRBGO"};
    Build(board);
    Settle();
    Tap(0, 0);
    Tap(0, 0);
    Seconds(0.6f);
    // Rows 0 to 2, columns 0 to 2, without the far corner (2,2) and the special itself.
    EXPECT_EQ(Score(), 7 * 50);
    Settle();
}
