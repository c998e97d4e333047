// Swipes: the 50-pixel threshold, swaps, bumps at holes and moves into an
// empty cell.

#include "tests/match3/BoardFixture.h"

#include "match3/Eliminate_EliminateMgr.h"
#include "platform/ui/ScreenPoint.h"

#include <algorithm>

using match3_test::BoardFixture;
using match3_test::kPlainThree;
using match3_test::Map;

namespace {

// Column 1 and the row above (0,1) are holes, so (0,1) can never be filled;
// the top right keeps a move on the board.
const Map kLonelyGap = {"O#RBGPPB", "G#PRBGOP", "B#OPRBGO", "R#GOPRBG",
                        "P#BGOPRB", "O#RBGOPR", "###RBGOP", "B.OPRBGO"};

}  // namespace

class InputFixture : public BoardFixture {
protected:
    // Presses the block and drags; the finger stays down.
    void HoldSwipe(int row, int col, engine::Vec2 delta) {
        // The position is read from the block's node at the moment of the call, so the board
        // should be at rest first. A failed ASSERT leaves only this helper, not the test that
        // called it; it is here so that an empty optional is never dereferenced.
        const auto from = engine::ui::ScreenPointOf(Need(row, col).GetNode());
        ASSERT_TRUE(from.has_value());
        ui_.DragAndHold(*from, delta, 3);
    }
};

TEST_F(InputFixture, ASwipeOfMoreThanFiftyPixelsSwapsWithTheNeighbour) {
    Build(kPlainThree);
    Settle();
    Swipe(0, 2, {70.0f, 0.0f});
    Settle();
    EXPECT_EQ(StepsLeft(), 19);
    // Only a lower bound holds here: Settle lets cascades run, and they may add to the 20 points
    // of the first match.
    EXPECT_GE(Score(), 20);
}

TEST_F(InputFixture, ASwipeOfExactlyFiftyPixelsDoesNothing) {
    Build(kPlainThree);
    Settle();
    Swipe(0, 2, {50.0f, 0.0f});
    Settle();
    EXPECT_EQ(Codes(), kPlainThree);
    EXPECT_EQ(StepsLeft(), 20);
    // An empty list shows that the short swipe did not leave the block selected for a later tap.
    EXPECT_TRUE(Board().EliminateMgr->changeBlockList.empty());
}

TEST_F(InputFixture, ScreenUpIsUpTheBoard) {
    const Map board = {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RBGOPRBG",
                       "PRBGOPRB", "OPRBGOPR", "GOBRBGOP", "BBOBGRGO"};
    Build(board);
    Settle();
    // The reference stays with the orange block rather than with the cell, so blockRow tells where
    // that block went after the swap.
    eliminate_block& lower = Need(0, 2);
    Swipe(0, 2, {0.0f, -70.0f});  // y down on screen: a pull upwards
    EXPECT_EQ(lower.blockRow, 1);
    Settle();
    EXPECT_EQ(Code(0, 2), 2006) << "the blue that came down makes four in a row";
}

TEST_F(InputFixture, ASwipeOverTheEdgeDoesNothingAndOneTowardAHoleBumps) {
    Build(kLonelyGap);
    Settle();
    eliminate_block& corner = Need(0, 0);
    Swipe(0, 0, {-70.0f, 0.0f});
    EXPECT_EQ(corner.GetNode().LocalPosition().x, -280.0f) << "nothing past the left edge";

    HoldSwipe(0, 0, {0.0f, -70.0f});
    float highest = corner.GetNode().LocalPosition().y;
    // The nudge is over before the board settles, so its peak is sampled frame by frame. From the
    // rest height of -280 the block has to pass -270 to count as bumped.
    for (int i = 0; i < 20; ++i) {
        hw_.Frames(1);
        highest = std::max(highest, corner.GetNode().LocalPosition().y);
    }
    ui_.Release();
    EXPECT_GT(highest, -280.0f + 10.0f) << "it nudges toward the hole above";
    Settle();
    EXPECT_EQ(corner.GetNode().LocalPosition().y, -280.0f);
    EXPECT_EQ(corner.blockRow, 0);
    EXPECT_EQ(Codes(), kLonelyGap);
    EXPECT_EQ(StepsLeft(), 20);
}

TEST_F(InputFixture, AMoveIntoAnEmptyCellWithoutAMatchComesBackAndLeavesNoReservation) {
    Build(kLonelyGap);
    Settle();
    eliminate_block& blue = Need(0, 0);
    HoldSwipe(0, 0, {70.0f, 0.0f});
    // The finger stays down while the frames run. The wait ends as soon as the block is under way,
    // or after 20 frames, in which case the ASSERT below stops the test.
    for (int i = 0; i < 20 && !blue.isSaveMove; ++i) hw_.Frames(1);
    ASSERT_TRUE(blue.isSaveMove);
    EXPECT_EQ(Code(0, 0), 999) << "its cell is kept for it";
    EXPECT_EQ(Code(0, 1), 2001);
    ui_.Release();
    Settle();
    EXPECT_FALSE(blue.isSaveMove);
    EXPECT_EQ(blue.blockCol, 0);
    EXPECT_EQ(Code(0, 0), 2001);
    // Both cells are checked because either could keep a wrong code: the target must be empty
    // again, and the 999 in the home cell must have given way to the blue.
    EXPECT_EQ(Code(0, 1), 0);
    EXPECT_EQ(StepsLeft(), 20) << "a move into an empty cell is free";
}
