// The board's tick: pauses that hold it still, the end of a level won or
// lost, and the templates the board is built from.

#include "tests/match3/BoardFixture.h"

#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <vector>

using match3_test::BoardFixture;
using match3_test::kPlainThree;
using match3_test::Map;

// Records how a level ends. Tests build a board, play it with taps, move the virtual clock forward
// in steps and read the board between them, so the waits place each check before or after an
// event.
class BoardTickFixture : public BoardFixture {
protected:
    // Call after Build, which creates the board, and before the moves that end the level. It
    // replaces the handler that gameEnd held.
    void WatchEnd() {
        Board().gameEnd = [this](bool won) { ends.push_back(won); };
    }
    // One entry per reported end, so comparing with a one-element vector checks the result and
    // that it came once.
    std::vector<bool> ends;
};

TEST_F(BoardTickFixture, ThePropPauseHoldsEveryFallUntilItEnds) {
    Map board = kPlainThree;
    // Maps start at row 7, so row r is at index 7 - r. Here index 4, column 3 turns a G into the
    // row special at (3,3).
    board[7 - 3][3] = 'h';
    Build(board);
    Settle();
    // The reference follows the block object, not the cell, so its blockRow shows when it falls.
    eliminate_block& above = Need(4, 3);
    Tap(3, 3);
    // The second tap on the same special fires it.
    Tap(3, 3);
    Seconds(0.9f);
    EXPECT_EQ(above.blockRow, 4) << "row 3 is gone but nothing falls yet";
    Seconds(0.3f);
    EXPECT_EQ(above.blockRow, 3);
}

TEST_F(BoardTickFixture, APausedBoardIgnoresTaps) {
    Build(kPlainThree);
    Settle();
    Board().isPause = true;
    Tap(0, 2);
    // A tap that was taken would have put the block in this list.
    EXPECT_TRUE(Board().EliminateMgr->changeBlockList.empty());
}

TEST_F(BoardTickFixture, MeetingTheLastTargetRunsTheWinSequenceToTheEnd) {
    Build(kPlainThree, {}, 1);  // no steps left for a bonus
    // Replaces the open target from Build with three of code 2001, the blues that the swap below
    // clears.
    Board().MenuMgr->targetList = {{2001, 3}};
    WatchEnd();
    Settle();
    // Swapping (0,2) with (0,3) turns BBOB into BBBO, a run in columns 0 to 2.
    Tap(0, 2);
    Tap(0, 3);
    Seconds(1.5f);  // the swap, the clear and the items' 0.8 s flight to their icon
    EXPECT_TRUE(Board().MenuMgr->isEndAnim);
    Seconds(2.5f);  // "mission complete" and "reward time" come first
    EXPECT_GT(Board().isWinTime, 0.0f) << "the win countdown runs";
    Seconds(4.0f);
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_EQ(Board().winType, 4);
    EXPECT_TRUE(Board().isPause);
}

TEST_F(BoardTickFixture, TheWinSequenceFiresTheSpecialsLeftOnTheBoardFirst) {
    Map board = kPlainThree;
    // Index 2 is row 5, away from the swap in row 0, so the three blues do not touch the special.
    board[7 - 5][5] = 'h';
    Build(board, {}, 1);
    Board().MenuMgr->targetList = {{2001, 3}};
    WatchEnd();
    Settle();
    Tap(0, 2);
    Tap(0, 3);
    Seconds(12.0f);
    EXPECT_EQ(ends, std::vector<bool>{true});
    // The floor is 370: the row's seven other cells at 50 each, plus 20. Cascades may add more,
    // hence no exact value.
    EXPECT_GE(Score(), 20 + 7 * 50) << "the row special went off on its own";
    for (const auto& block : Board().blockList) EXPECT_FALSE(block->isPropBlock());
}

// The swap spends the only step while the target from Build is still open. After 0.5 s no end has
// been reported; by 4.5 s there is exactly one, a loss.
TEST_F(BoardTickFixture, TheLastStepLosesOneSecondAfterTheBoardSettles) {
    Build(kPlainThree, {}, 1);
    WatchEnd();
    Settle();
    Tap(0, 2);
    Tap(0, 3);
    Seconds(0.5f);
    EXPECT_TRUE(ends.empty());
    Seconds(4.0f);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_TRUE(Board().isPause);
    Tap(1, 1);
    EXPECT_TRUE(Board().EliminateMgr->changeBlockList.empty()) << "no more moves";
}

TEST_F(BoardTickFixture, EveryTemplateHoldsTheNodesTheBoardLooksUp) {
    auto& resources = engine::Resources::Get();
    // Checked first because the instance made below is dereferenced straight away.
    const auto menu = resources.LoadTemplate("Eliminate/UI/eliminateMenu");
    ASSERT_TRUE(menu);
    engine::Node& board = *engine::InstantiateTemplate(hw_.World(), "Eliminate/UI/eliminateMenu", canvas_);
    for (const char* child : {"bgNode", "blockNode", "terrainNode", "selectBox", "eliminationSource"})
        EXPECT_NE(board.Find(child), nullptr) << child;
    EXPECT_NE(board.Find("eliminationSource")->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_NE(board.Find("selectBox")->GetComponent<engine::ui::Image>(), nullptr);

    engine::Node& block = *engine::InstantiateTemplate(hw_.World(), "Eliminate/Prefabs/block", canvas_);
    EXPECT_NE(block.GetComponent<engine::ui::Image>(), nullptr);
    EXPECT_NE(block.GetComponent<engine::ui::Button>(), nullptr);
    const auto* animator = block.GetComponent<engine::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* state : {"Block_Normal", "Block_Tips", "Block_Down", "Block_Eliminate"})
        EXPECT_TRUE(animator->HasState(state)) << state;

    engine::Node& terrain = *engine::InstantiateTemplate(hw_.World(), "Eliminate/Prefabs/terrainBlock", canvas_);
    EXPECT_NE(terrain.GetComponent<engine::ui::Image>(), nullptr);
    ASSERT_NE(terrain.GetComponent<engine::anim::Animator>(), nullptr);
    EXPECT_TRUE(terrain.GetComponent<engine::anim::Animator>()->HasState("Terrain_Jelly"));

    engine::Node* cell = engine::InstantiateTemplate(hw_.World(), "Eliminate/Prefabs/bgBlock", canvas_);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(cell->GetComponent<engine::ui::Image>(), nullptr);
}

TEST_F(BoardTickFixture, TheClearAnimationsEndCompletesTheClear) {
    Build(kPlainThree);
    Settle();
    // This block is part of the blue run, so it can be watched from the start of its clear to its
    // return to the normal state.
    eliminate_block& blue = Need(0, 0);
    Tap(0, 2);
    Tap(0, 3);
    Seconds(0.35f);
    const auto* animator = blue.GetNode().GetComponent<engine::anim::Animator>();
    EXPECT_EQ(animator->CurrentState(), "Block_Eliminate");
    EXPECT_TRUE(blue.isEliminateAnimation);
    Seconds(0.3f);
    EXPECT_FALSE(blue.isEliminateAnimation) << "its end event recycled the block";
    EXPECT_EQ(blue.initCol, 0);
    EXPECT_EQ(animator->CurrentState(), "Block_Normal");
}

TEST_F(BoardTickFixture, ARowSpecialAcrossHolesClearsOnlyTheCellsThatExist) {
    // Index 3 is row 4, with holes in columns 0 and 7 and the special in column 3. Six cells exist
    // and the five beside the special score 50 each, 250 in all.
    Map board = {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "#BGhPRB#", "PRBGOPRB", "OPRBGOPR", "GOPRBGOP", "BGOPRBGO"};
    Build(board);
    Settle();
    Tap(4, 3);
    Tap(4, 3);
    Seconds(0.3f);
    EXPECT_EQ(Score(), 5 * 50);
    Settle();
    // Checked after settling, so refills have had their chance and the holes still read -1.
    EXPECT_EQ(Code(4, 0), -1);
    EXPECT_EQ(Code(4, 7), -1);
}
