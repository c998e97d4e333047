/*
 * Moves the match board on step by step and turns taps and drags into swaps. A step first moves
 * the blocks and judges matches, then looks for possible moves, and checks for the end only on a
 * board at rest. Two flags carry this: isClearAll says the board has come to rest, isNeedReset
 * that it still has to be inspected for moves. A swapped pair stays in changeBlockList until a
 * clear, a special or the swap back empties it, which is also how a player's match is told from a
 * falling one.
 */
#include "match3/Eliminate_EliminateMgr.h"

#include "foundation/MusicMgr.h"
#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_PropMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_block.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

#include <cstdlib>

namespace {

constexpr const char* kCheckSound = "Eliminate/Music/Voice/match3_game_check";
constexpr const char* kUnableSound = "Eliminate/Music/Voice/match3_game_exchangeunable";
constexpr const char* kFinishSound = "Eliminate/Music/Voice/match3_game_exchangeFinish";
constexpr const char* kMatchSound = "Eliminate/Music/Voice/match3_game_jelly";

}  // namespace

void Eliminate_EliminateMgr::initEliminateMgr(eliminate_menu& menu) { MainData = &menu; }

// ---- the step's work

void Eliminate_EliminateMgr::eliminateAction() {
    // The order matters: clearComplete may raise both flags, and highlightTip takes isNeedReset
    // down again once it finds a move, so the end check below sees the state of this same step.
    clearComplete();
    highlightTip();
    // isClearAll alone is not enough here, because setClearAll raises it without looking at the
    // blocks.
    if (isClearAll && !isNeedReset && MainData->MenuMgr->getJudgeEnd() && boardSettled()) MainData->MenuMgr->judgeEnd();
}

// An empty reference counts as settled; a block that is still clearing or still has a complement
// holds the whole board up.
bool Eliminate_EliminateMgr::boardSettled() const {
    for (const auto& ref : MainData->blockList) {
        const eliminate_block* block = ref.TryGet();
        if (block && (!block->isBlockClearComplete() || block->GetIsHaveComplement())) return false;
    }
    return true;
}

void Eliminate_EliminateMgr::clearComplete() {
    eliminate_menu& menu = *MainData;
    const auto list = menu.BlockMgr->getBlockList();
    bool idle = true;
    std::vector<eliminate_block*> outside;
    for (const auto& ref : list) {
        eliminate_block& block = *ref;
        block.moveLogic();
        if (!block.isBlockClearComplete()) isClearAll = false;
        if (!block.isInsidePos()) outside.push_back(&block);
        idle = idle && block.isCanClear();
    }
    size_t next = 0;
    // Refills from outside: waiting blocks go, one per column from column 0 up, to columns whose
    // top cell is empty and lets blocks move. With three waiting and only columns 1 and 4 open,
    // two are placed and the third waits for a later step.
    for (int col = 0; col < Eliminate_GameData::MaxCol && next < outside.size(); ++col) {
        if (menu.BlockMgr->isBlockEmpty(Eliminate_GameData::MaxRow - 1, col) &&
            menu.TerrainMgr->isMoveTerrain(Eliminate_GameData::MaxRow - 1, col)) {
            outside[next++]->setComplement(col);
            isClearAll = false;
        }
    }
    // Matches are judged only once isCanClear holds for the whole list, so none is judged on a
    // half-fallen board. If judging sets any block clearing, settled turns false and the flags
    // stay down until a later step.
    if (!isClearAll && idle) {
        bool settled = true;
        for (const auto& ref : list) {
            if (ref->isCanClearJudge()) ref->blockEliminateJudge();
            settled = settled && ref->isBlockClearComplete();
        }
        if (settled) {
            isClearAll = true;
            isNeedReset = true;
        }
    }
    if (!isClearAll) return;
    // A pair still listed when the board rests made no clear, since clearBlock empties the list
    // after one, so it is swapped back. The win and fail tests then wait for a later step.
    if (changeBlockList.size() == 2 && selectionSettled()) {
        revertSwap();
        return;
    }
    // Running out of steps counts only after the inspection is done and the win test has failed,
    // so a win on the last step comes first.
    if (isNeedReset || menu.MenuMgr->judgeWin()) return;
    if (menu.MenuMgr->numberOfStepsTime >= 1.0f) menu.setGameFail();
}

bool Eliminate_EliminateMgr::selectionSettled() const {
    for (const auto& ref : changeBlockList) {
        // A lost block counts as unsettled, so a broken pair is not swapped back.
        if (!ref || !ref->isBlockClearComplete()) return false;
    }
    return true;
}

void Eliminate_EliminateMgr::revertSwap() {
    MusicMgr::PlaySound(kUnableSound);
    isClearAll = false;
    // Needs both blocks still in the list, so the list is cleared only afterwards.
    blockChangePos();
    clearChangeList();
    isClearAll = true;
}

// Keeps a reshuffle off a board that is moving, clearing terrain, paused or already won, and off
// one marked isResetStuck until setClearAll lifts the mark.
bool Eliminate_EliminateMgr::shuffleAllowed() const {
    const eliminate_menu& menu = *MainData;
    return !menu.getGameState() && boardSettled() && !menu.TerrainMgr->anyClearing() && !menu.isPause &&
           !menu.MenuMgr->judgeWin() && !menu.isResetStuck;
}

void Eliminate_EliminateMgr::highlightTip() {
    eliminate_menu& menu = *MainData;
    if (isClearAll && isNeedReset) {
        // Taken down first so the inspection runs once per rest; the paths below that find no
        // usable move raise it again to retry on the next step.
        isNeedReset = false;
        if (menu.MenuMgr->getJudgeEnd()) return;
        clearHighlight();
        const Eliminate_JudgeMgr::PosList moves = menu.JudgeMgr->inspectBlock();
        if (moves.empty()) {
            isNeedReset = true;
            if (shuffleAllowed()) menu.resetBlock();
            return;
        }
        for (const engine::Vec2& p : moves) {
            // A move holds the column in x and the row in y, so (4, 2) means row 2, column 4.
            eliminate_block* block = menu.BlockMgr->findBlock(static_cast<int>(p.y), static_cast<int>(p.x));
            if (!block) {
                highlightBlock.clear();
                isNeedReset = true;
                return;
            }
            highlightBlock.emplace_back(block);
        }
        // Saved only here, when the board is at rest and has a move to offer.
        menu.SaveMgr->setSave();
    }
    // The timer grows by one fixed step at a time and restarts from zero in clearHighlight, so a
    // new selection or clear puts the hint off again.
    if (!highlightBlock.empty() && highlightTime > kHintDelay) {
        for (const auto& ref : highlightBlock) {
            if (ref) ref->setTipBlock(true);
        }
    } else {
        highlightTime += engine::Time::FixedDeltaTime();
    }
}

void Eliminate_EliminateMgr::clearHighlight() {
    highlightTime = 0.0f;
    for (const auto& ref : highlightBlock) {
        if (ref) ref->setTipBlock(false);
    }
    highlightBlock.clear();
}

void Eliminate_EliminateMgr::setClearAll() {
    isClearAll = true;
    isNeedReset = true;
    MainData->isResetStuck = false;  // the board changed: a stuck shuffle may try again
}

// Drops the selection and asks for a new inspection, but leaves isClearAll alone, so the
// inspection waits until the board is at rest.
void Eliminate_EliminateMgr::propClear() {
    clearChangeList();
    isNeedReset = true;
}

void Eliminate_EliminateMgr::clearChangeList() {
    changeBlockList.clear();
    if (engine::Node* box = selectBox.TryGet()) box->SetActive(false);
    clearHighlight();
}

// ---- input

bool Eliminate_EliminateMgr::getIsChange(const eliminate_block& block) const {
    const eliminate_menu& menu = *MainData;
    return block.isInsidePos() && menu.GameIsMove() && menu.TerrainMgr->isMoveTerrain(block.blockRow, block.blockCol) &&
           getUseReset() && block.isBlockClearComplete() && menu.MenuMgr->numberOfSteps > 0 &&
           !menu.MenuMgr->getJudgeEnd() && !menu.isUseProp();
}

void Eliminate_EliminateMgr::changeBlock(const engine::Ref<eliminate_block>& ref) {
    eliminate_block& block = *ref;
    // With two blocks listed a swap is under way, and further taps are ignored.
    if (!getIsChange(block) || changeBlockList.size() >= 2) return;
    MusicMgr::PlaySound(kCheckSound);
    if (changeBlockList.empty()) {
        changeBlockList.push_back(ref);
        if (engine::Node* box = selectBox.TryGet()) {
            box->SetPosition(block.WorldPos());
            box->SetActive(true);
        }
        return;
    }
    eliminate_block& first = *changeBlockList.front();
    if (&first == &block) {
        // A second tap on the same block sets off a special in place for one step, except the
        // colour bomb or one on an eliminate terrain; in every case the selection ends.
        if (block.isPropBlock() && !block.isColorBlock() &&
            !MainData->TerrainMgr->isEliminateTerrain(block.blockRow, block.blockCol)) {
            MainData->PropMgr->implementProp(ref);
            MainData->MenuMgr->lossNumberOfSteps();
        }
        clearChangeList();
        return;
    }
    const int dRow = std::abs(first.blockRow - block.blockRow);
    const int dCol = std::abs(first.blockCol - block.blockCol);
    // Only side neighbours swap: (3, 4) and (3, 5) differ by 0 and 1 and pass, while (3, 4) and
    // (4, 5) differ by 1 and 1 and just drop the selection.
    if ((dCol == 0 && dRow == 1) || (dRow == 0 && dCol == 1)) {
        changeBlockList.push_back(ref);
        if (engine::Node* box = selectBox.TryGet()) box->SetActive(false);
        blockChangePos();
        return;
    }
    clearChangeList();
}

void Eliminate_EliminateMgr::longClickChange(const engine::Ref<eliminate_block>& ref, int type) {
    eliminate_block& block = *ref;
    if (!getIsChange(block)) return;
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};  // up, down, left, right
    if (type < 0 || type > 3) return;
    const int dRow = kSteps[type][0];
    const int dCol = kSteps[type][1];
    // Rows count upwards, so type 0 from (2, 3) aims at (3, 3).
    const int row = block.blockRow + dRow;
    const int col = block.blockCol + dCol;
    if (!Eliminate_GameData::IsInside(row, col)) return;
    eliminate_menu& menu = *MainData;
    eliminate_block* other = menu.BlockMgr->findBlock(row, col);
    if (!other) {
        if (menu.IsBoardCell(row, col) && menu.TerrainMgr->isMoveTerrain(row, col)) {
            // A drag into an empty open cell moves the block alone; no pair is listed and no step
            // is charged here.
            block.saveMove(dRow, dCol);
            return;
        }
    } else if (menu.TerrainMgr->isMoveTerrain(row, col) && other->isBlockClearComplete()) {
        // An earlier tap may have left a block selected, so the list is emptied first to hold
        // exactly this pair.
        clearChangeList();
        changeBlockList.push_back(ref);
        changeBlockList.emplace_back(other);
        blockChangePos();
        return;
    }
    // A blocked cell or a busy neighbour refuses the drag; the direction is passed as x, y, hence
    // column before row.
    block.moveStop({static_cast<float>(dCol), static_cast<float>(dRow)});
}

void Eliminate_EliminateMgr::blockChangePos() {
    if (changeBlockList.size() < 2 || !changeBlockList[0] || !changeBlockList[1]) return;
    eliminate_block& a = *changeBlockList[0];
    eliminate_block& b = *changeBlockList[1];
    eliminate_menu& menu = *MainData;
    const Eliminate_TerrainMgr& terrain = *menu.TerrainMgr;
    // A special may not be swapped with a cell under eliminate terrain: the first block only gets
    // moveStop towards the other and no step is lost.
    if ((a.isPropBlock() && terrain.isEliminateTerrain(b.blockRow, b.blockCol)) ||
        (b.isPropBlock() && terrain.isEliminateTerrain(a.blockRow, a.blockCol))) {
        a.moveStop({static_cast<float>(b.blockCol - a.blockCol), static_cast<float>(b.blockRow - a.blockRow)});
        clearChangeList();
        return;
    }
    // Two specials, or a colour bomb with a block that is not a target, act together at once
    // instead of changing places, and cost a step here.
    const bool bothSpecial = a.isPropBlock() && b.isPropBlock();
    const bool bombWithBlock = (a.isColorBlock() || b.isColorBlock()) && !a.isTargetBlock() && !b.isTargetBlock();
    if (bothSpecial || bombWithBlock) {
        menu.PropMgr->threeRowAndCol(changeBlockList);
        menu.MenuMgr->lossNumberOfSteps();
        clearChangeList();
        return;
    }
    // The signs follow the current cells, not the list order, so the same code swaps a pair back.
    // With a in row 5 and b in row 4, a gets -1 and b gets 1.
    if (a.blockCol == b.blockCol) {
        eliminate_block& upper = a.blockRow > b.blockRow ? a : b;
        eliminate_block& lower = &upper == &a ? b : a;
        upper.changeUpAndDown(-1);
        lower.changeUpAndDown(1);
    } else {
        eliminate_block& right = a.blockCol > b.blockCol ? a : b;
        eliminate_block& left = &right == &a ? b : a;
        right.changeLeftAndRight(-1);
        left.changeLeftAndRight(1);
    }
}

// Looks up the swap partner of the block at this cell and does nothing when the cell is not part
// of a listed pair.
void Eliminate_EliminateMgr::judgeChange(int row, int col, bool isTarget) {
    if (changeBlockList.size() != 2 || !changeBlockList[0] || !changeBlockList[1]) return;
    engine::Ref<eliminate_block> other;
    if (changeBlockList[0]->isSamePos(row, col)) other = changeBlockList[1];
    else if (changeBlockList[1]->isSamePos(row, col)) other = changeBlockList[0];
    else return;
    if (other->isColorBlock()) return;
    if (other->isPropBlock()) {
        other->setUseChangeProp();
        MainData->PropMgr->implementProp(other);
        MainData->MenuMgr->lossNumberOfSteps();
        return;
    }
    // Reached only by callers that pass isTarget as true; clearBlock passes false.
    if (isTarget && other->isNormalBlock()) {
        other->restClear();
        other->blockEliminateJudge();
    }
}

bool Eliminate_EliminateMgr::getChangeNum() {
    if (changeBlockList.size() != 2) return false;
    // Walks a copy, so the loop holds even if the prop's work empties changeBlockList. Only the
    // first special is set off, and the result is true even when neither is one.
    for (const auto& ref : std::vector<engine::Ref<eliminate_block>>(changeBlockList)) {
        if (ref && ref->isPropBlock()) {
            MainData->PropMgr->implementProp(ref);
            break;
        }
    }
    return true;
}

void Eliminate_EliminateMgr::clearBlock(const engine::Ref<eliminate_block>& ref) {
    eliminate_block& block = *ref;
    eliminate_menu& menu = *MainData;
    const int row = block.blockRow;
    const int col = block.blockCol;
    if (!block.isCanClearJudge()) {
        judgeChange(row, col, false);
        return;
    }
    Eliminate_JudgeMgr::Marks marks{};
    const int result = menu.JudgeMgr->findClear(row, col, marks, 1);
    // Must come before clearChangeList, because the partner is found through the listed pair.
    judgeChange(row, col, false);
    if (result == 0) {
        menu.MenuMgr->addScore(1, block.WorldPos());
        menu.BlockMgr->findBlockClear(row, col, false);
    } else if (result > 0) {
        // Line specials score as kind 2, the area special and the colour bomb as kind 3.
        menu.MenuMgr->addScore(result <= 2007 ? 2 : 3, block.WorldPos());
        block.fusionBlock(result, ref);
    }
    // The marked cells follow the centre's result: above 0 they fuse towards this block, otherwise
    // they are cleared one by one.
    for (int r = 0; r < Eliminate_GameData::MaxRow; ++r) {
        for (int c = 0; c < Eliminate_GameData::MaxCol; ++c) {
            if (marks[r][c] == 0) continue;
            if (result <= 0) menu.BlockMgr->findBlockClear(r, c, false);
            else if (eliminate_block* member = menu.BlockMgr->findBlock(r, c)) member->fusionBlock(result, ref);
        }
    }
    // Leaves the pair listed, so clearComplete can still swap it back.
    if (result == -1) return;
    // Two listed blocks mean the player's swap made this clear and pays a step; a falling match is
    // free.
    if (changeBlockList.size() == 2) {
        MusicMgr::PlaySound(kFinishSound);
        menu.MenuMgr->lossNumberOfSteps();
    } else {
        MusicMgr::PlaySound(kMatchSound);
        menu.playEliminateSound();
    }
    clearChangeList();
}
