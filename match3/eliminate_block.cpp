/*
 * Drives one block from the spawn row to its clear and back. moveLogic is the repeated step: it
 * moves the block, lets one that has arrived look for a lower cell, then samples the swipe. The
 * block's cell is held in blockRow and blockCol and again in the board's code table, so the old
 * cell is released before the fields change. A clear runs in stages: startClear claims the block,
 * a delay starts the animation, and an animation event calls blockClearCall, which counts, empties
 * and recycles. initBlock must come first, because it sets the MainData that the rest
 * dereferences.
 */
#include "match3/eliminate_block.h"

#include "foundation/MusicMgr.h"
#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_DataMgr.h"
#include "match3/Eliminate_EffectMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/Eliminate_Timing.h"
#include "match3/eliminate_menu.h"
#include "platform/anim/Tween.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenPoint.h"

#include <cmath>

namespace {

constexpr float kSpawnY = 360.0f;  // the spawn row above the board
constexpr float kClearDelay = 0.25f;
// Longer than the 0.25 s flight of the fused members, so the centre turns into its new type about
// 0.345 s after they have reached it.
constexpr float kFusionDelay = 0.595f;
constexpr const char* kCreateBombSound = "Eliminate/Music/Voice/match3_game_createbomb";

}  // namespace

eliminate_block::eliminate_block() {
    // The table work of a normal clear hangs on this event, so the cell keeps its code until the
    // animation raises it.
    AnswerAnimationEvent("blockClearCall", [this](const engine::anim::AnimationEvent&) { blockClearCall(); });
}

void eliminate_block::Awake() { blockImage = GetNode().GetComponent<engine::ui::Image>(); }

Eliminate_BlockMgr& eliminate_block::Blocks() const { return *MainData->BlockMgr; }
Eliminate_TerrainMgr& eliminate_block::Terrain() const { return *MainData->TerrainMgr; }

// Writes only the board's table. The callers set blockRow and blockCol themselves, and the method
// can be const because the block itself does not change.
void eliminate_block::setCellCode(int row, int col, int code) const { Blocks().setBlockType(row, col, code); }

engine::Vec3 eliminate_block::WorldPos() const { return GetNode().Position(); }

bool eliminate_block::isInsidePos() const { return Eliminate_GameData::IsInside(blockRow, blockCol); }

bool eliminate_block::isCanClear() const { return !BlockMove.isMoveBlock() && !isEliminateAnimation; }

bool eliminate_block::isBlockClearComplete() const { return isCanClear() && isClearJudge; }

// ---- life cycle

void eliminate_block::initBlock(eliminate_menu& menu, int i, int j) {
    MainData = &menu;
    BlockMove.initMove(*this);
    // This start column stays the block's home: initEmptyBlock and clearSaveBlock send it back
    // here even after it has slid into another column.
    initCol = j;
    blockRow = i;
    blockCol = j;
    GetNode().SetLocalPosition(eliminate_menu::GetBlockPos(i, j));
    BlockMove.setTargetePos(i, j);
    isClearJudge = false;
    isClickStart = false;
    lastTime = engine::Time::Now();
}

// Parks the block one row above the top row and draws a new type. Columns are 80 apart, so column
// 0 lands at x -280 and column 7 at 280. No cell code is written; the block enters the table when
// it moves down or through setComplement.
void eliminate_block::initEmptyBlock() {
    blockRow = Eliminate_GameData::MaxRow;
    blockCol = initCol;
    GetNode().SetLocalPosition({static_cast<float>(initCol * 80 - 280), kSpawnY, GetNode().LocalPosition().z});
    BlockMove.setTargetePos(blockRow, blockCol);
    setType(Blocks().getRandomType());
    setImage();
}

void eliminate_block::clearSaveBlock() {
    // Must run before the fields below are overwritten, or the cell to empty would be lost. Unlike
    // initEmptyBlock, this reset keeps the block's type.
    if (isInsidePos()) Blocks().setBlockEmpty(blockRow, blockCol);
    blockRow = Eliminate_GameData::MaxRow;
    blockCol = initCol;
    GetNode().SetLocalPosition(eliminate_menu::GetBlockPos(blockRow, blockCol));
    BlockMove.setTargetePos(blockRow, blockCol);
    isEliminateAnimation = false;
    BlockMove.playBlockAnim("Block_Normal");
}

void eliminate_block::setSaveBlock(const Eliminate_Save::Eliminate_Save_TypeData& data) {
    BlockMove.initMove(*this);
    blockRow = data.Row;
    blockCol = data.Col;
    GetNode().SetLocalPosition(eliminate_menu::GetBlockPos(blockRow, blockCol));
    BlockMove.setTargetePos(blockRow, blockCol);
    isClearJudge = false;
    setType(data.Type);
    setImage();
    // A saved block may have been waiting outside the board, and then it has no cell to write.
    if (isInsidePos()) setCellCode(blockRow, blockCol, blockType);
    MainData->EliminateMgr->setClearAll();
}

// Brings the sprite, BlockData and idle effect in line with blockType. setType alone leaves
// isPropBlock and isTargetBlock answering for the previous type, so a type change needs this call
// after it.
void eliminate_block::setImage() {
    GetNode().SetActive(true);
    if (engine::ui::Image* image = blockImage.TryGet()) image->SetSprite(Eliminate_DataMgr::GetBlockSprite(blockType));
    Eliminate_DataMgr::GetBlock(blockType, BlockData);
    // Comes before the IsProp test so that a prop turned into a plain colour also loses its
    // effect.
    dropIdleEffect();
    if (!BlockData.IsProp) return;
    if (engine::Node* effect = MainData->EffectMgr->GetIdleEffect(blockType)) {
        effect->SetPosition(WorldPos());
        effect->SetActive(true);
        effectList.push_back(effect);
    }
}

// Hides the effect nodes and forgets them without destroying them. TryGet skips a node that has
// gone in the meantime.
void eliminate_block::dropIdleEffect() {
    for (const auto& effect : effectList) {
        if (engine::Node* node = effect.TryGet()) node->SetActive(false);
    }
    effectList.clear();
}

// Puts the idle effects back on the block, 5 units lower in z: a block at z 0 gets its effects at
// z -5.
void eliminate_block::bombSpriteChange() {
    for (const auto& effect : effectList) {
        if (engine::Node* node = effect.TryGet()) {
            const engine::Vec3 p = WorldPos();
            node->SetPosition({p.x, p.y, p.z - 5.0f});
        }
    }
}

void eliminate_block::setTipBlock(bool isTip) {
    if (isEliminateAnimation) return;
    if (isTip) {
        // A repeated tip request does not restart an animation that is already playing.
        if (isBlockTipAni) return;
        BlockMove.playBlockAnim("Block_Tips");
        isBlockTipAni = true;
    } else {
        BlockMove.playBlockAnim("Block_Normal");
        isBlockTipAni = false;
    }
}

// ---- input

void eliminate_block::OnPointerDown(engine::ui::PointerEventData&) {
    isClickStart = true;
    lastTime = engine::Time::Now();
    // The reference point is the block's own screen position, not where the finger landed. If the
    // node has no screen point, the previous one is kept.
    lastPos = engine::ui::ScreenPointOf(GetNode()).value_or(lastPos);
}

void eliminate_block::OnPointerUp(engine::ui::PointerEventData&) {
    if (!isClickStart) return;
    isClickStart = false;
    lastTime = engine::Time::Now();
}

// Measures the pointer against lastPos while the press is held, at most once per Ping seconds. The
// larger axis decides and must exceed 50 pixels; a tie counts as vertical. With lastPos (300, 400)
// and the pointer at (240, 410), dx is 60 and dy 10, so the direction is 2, left. The codes are 0
// up, 1 down, 2 left and 3 right.
void eliminate_block::longClick() {
    if (!isClickStart || engine::Time::Now() - lastTime <= Ping) return;
    lastTime = engine::Time::Now();
    const engine::Vec2 p = GetWorld().GetInput().PointerPosition();
    const float dx = std::fabs(lastPos.x - p.x);
    const float dy = std::fabs(lastPos.y - p.y);
    int direction = -1;
    if (dx > dy) {
        if (dx > kSwipePixels && !BlockMove.isMoveBlock()) direction = p.x < lastPos.x ? 2 : 3;
    } else if (dy > kSwipePixels && !BlockMove.isMoveBlock()) {
        direction = p.y < lastPos.y ? 0 : 1;  // screen y points down: a smaller y is up the board
    }
    if (direction < 0) return;
    // Disarmed before the swap is requested, so one press gives at most one swap.
    isClickStart = false;
    lastTime = engine::Time::Now();
    MainData->EliminateMgr->longClickChange(this, direction);
}

// ---- motion

void eliminate_block::moveLogic() {
    // A block being cleared neither moves nor takes a swipe, so its row and column still name the
    // right cell when the delayed steps use them.
    if (isEliminateAnimation) return;
    if (blockType > 0) {
        if (BlockMove.isMoveBlock()) BlockMove.blockMove();
        // The collection test goes first: a target block that has reached its target terrain is
        // cleared there instead of falling further.
        if (BlockMove.isArriveTarget() && !specialJudgment()) blockComplement();
    }
    longClick();
}

// Writes the new cell but leaves the old one as it was, so in a swap the other block or the caller
// has to overwrite it.
void eliminate_block::changeLeftAndRight(int num) {
    blockCol += num;
    BlockMove.setTargetePos(blockRow, blockCol);
    setCellCode(blockRow, blockCol, blockType);
}

void eliminate_block::changeUpAndDown(int num) {
    blockRow += num;
    BlockMove.setTargetePos(blockRow, blockCol);
    setCellCode(blockRow, blockCol, blockType);
}

// A move that can be taken back. From (3,4) with dCol 1, cell (3,4) gets code 999, (3,5) gets the
// block's type, and saveRow and saveCol keep 3 and 4. While isSaveMove is set, blockComplement
// will not let the block fall, so the way back stays valid.
void eliminate_block::saveMove(int dRow, int dCol) {
    saveRow = blockRow;
    saveCol = blockCol;
    setCellCode(blockRow, blockCol, 999);
    blockRow += dRow;
    blockCol += dCol;
    BlockMove.setTargetePos(blockRow, blockCol);
    setCellCode(blockRow, blockCol, blockType);
    isSaveMove = true;
}

// Undoes saveMove: empties the tried cell, then writes the type back over the 999 in the old one.
// Without a pending move it does nothing, so it can be called after each judgement.
void eliminate_block::resetMove() {
    if (!isSaveMove) return;
    Blocks().setBlockEmpty(blockRow, blockCol);
    blockRow = saveRow;
    blockCol = saveCol;
    BlockMove.setTargetePos(blockRow, blockCol);
    setCellCode(blockRow, blockCol, blockType);
    isSaveMove = false;
}

void eliminate_block::moveStop(engine::Vec2 pos) {
    const engine::Vec3 offset{pos.x * 20.0f, pos.y * 20.0f, 0.0f};
    for (const auto& effect : effectList) {
        if (engine::Node* node = effect.TryGet()) engine::anim::Tween::Move(*node, node->Position() + offset, 0.2f);
    }
    // With idle effects only those are nudged; a block without any is pushed 20 units along pos
    // and back to its cell.
    if (!effectList.empty()) return;
    engine::Node& node = GetNode();
    const engine::Vec3 centre = eliminate_menu::GetBlockPos(blockRow, blockCol) + engine::Vec3{0, 0, node.LocalPosition().z};
    engine::Ref<eliminate_block> self(this);
    engine::anim::Sequence::Create()
        .Append(engine::anim::Tween::LocalMove(node, centre + offset, 0.2f))
        .Append(engine::anim::Tween::LocalMove(node, centre, 0.2f))
        .AppendCallback([self] {
            // The cell is read when the tween ends, not when it starts, so a change of row or
            // column in between is respected.
            if (self) self->BlockMove.setTargetePos(self->blockRow, self->blockCol);
        })
        .SetTarget(node);
}

// Clearing isClearJudge lets a block that has come to rest in a new cell be judged again.
void eliminate_block::restClear() {
    BlockMove.setStop();
    isClearJudge = false;
}

// ---- judging

bool eliminate_block::isCanClearJudge() {
    // A true result asks the caller to judge this block. Otherwise a resting block that is off the
    // board, held by its terrain or already clearing is passed to judgeChange and marked as judged
    // here, so this query also changes state.
    if (isClearJudge || BlockMove.isMoveBlock()) return false;
    if (isInsidePos() && !Terrain().IsFluenceEliminate(blockRow, blockCol) && !isEliminateAnimation) return true;
    MainData->EliminateMgr->judgeChange(blockRow, blockCol, false);
    isClearJudge = true;
    return false;
}

void eliminate_block::blockEliminateJudge() {
    if (BlockMove.isMoveBlock() || isEliminateAnimation) return;
    MainData->EliminateMgr->clearBlock(this);
    // isEliminateAnimation is tested again because clearBlock may have started this block's clear.
    // Only a survivor plays the landing animation, and not on its first judgement.
    if (!isFristDown && isInsidePos() && !isEliminateAnimation) BlockMove.playBlockAnim("Block_Down");
    isFristDown = false;
    isClearJudge = true;
    if (!isEliminateAnimation) resetMove();
}

// ---- falling

void eliminate_block::moveToCell(int row, int col) {
    // The new cell is claimed when the fall starts, not on arrival, so the table already shows it
    // as taken to the next block that looks for a place.
    Blocks().setBlockEmpty(blockRow, blockCol);  // the spawn row is never written
    blockRow = row;
    blockCol = col;
    setCellCode(row, col, blockType);
    complementEnd();
}

void eliminate_block::blockComplement() {
    if (blockRow < 0) return;
    if (blockRow > 0 && !isSaveMove && Terrain().isMoveTerrain(blockRow, blockCol)) {
        const int below = blockRow - 1;
        // Straight down wins, then down-left, then down-right. The column limits keep the
        // neighbour within 0 to 7: from column 0 only the right diagonal is tried, from column 7
        // only the left.
        if (Blocks().getIsMove(below, blockCol, false)) return moveToCell(below, blockCol);
        if (blockCol >= 1 && Blocks().getIsMove(below, blockCol - 1, true)) return moveToCell(below, blockCol - 1);
        if (blockCol <= 6 && Blocks().getIsMove(below, blockCol + 1, true)) return moveToCell(below, blockCol + 1);
    }
    // Nowhere left to fall after a move means the block has landed, which opens it for judging.
    if (BlockMove.isMove) restClear();
}

void eliminate_block::complementEnd() {
    BlockMove.setTargetePos(blockRow, blockCol);
    restartWinTime();
    MainData->MenuMgr->setNovice();
}

// Makes the same cell tests as blockComplement without moving anything, so a change to the fall
// order or column limits belongs in both.
bool eliminate_block::GetIsHaveComplement() const {
    if (blockRow <= 0 || !Terrain().isMoveTerrain(blockRow, blockCol)) return false;
    const int below = blockRow - 1;
    return Blocks().getIsMove(below, blockCol, false) ||
           (blockCol >= 1 && Blocks().getIsMove(below, blockCol - 1, true)) ||
           (blockCol <= 6 && Blocks().getIsMove(below, blockCol + 1, true));
}

// Claims the top row in the table while the node still stands at the spawn height, so the block
// slides in. Column 5 starts at x 120.
void eliminate_block::setComplement(int col) {
    blockRow = Eliminate_GameData::MaxRow - 1;
    blockCol = col;
    GetNode().SetLocalPosition({static_cast<float>(col * 80 - 280), kSpawnY, GetNode().LocalPosition().z});
    BlockMove.setTargetePos(blockRow, col);
    setCellCode(blockRow, col, blockType);
}

void eliminate_block::resetBlockMove() {
    engine::Node& node = GetNode();
    engine::anim::Tween::LocalMove(node, {0.0f, 0.0f, node.LocalPosition().z}, 0.2f).SetEase(engine::anim::Ease::OutQuart);
}

void eliminate_block::setResetBlock() {
    // The block stays in its cell and takes whatever type the menu's grid now holds there. A block
    // outside the board keeps its own.
    if (isInsidePos()) blockType = MainData->blockTypeList[blockRow][blockCol];
    setImage();
    BlockMove.setTargetePos(blockRow, blockCol);
}

// ---- clearing

void eliminate_block::restartWinTime() {
    // Lifts a running countdown back to 1, for example from 0.3, but never starts one: 0 stays 0.
    if (MainData->isWinTime > 0.0f) MainData->isWinTime = 1.0f;
}

// Gate for blockClear and fusionClear. False means this block must not be cleared; true means it
// is now claimed, and a second request is refused until the flag falls.
bool eliminate_block::startClear() {
    if (isEliminateAnimation) return false;
    if (Terrain().IsRetainBlock(blockRow, blockCol)) {
        // The terrain keeps its block and takes the hit instead.
        Terrain().terrainClear(blockRow, blockCol);
        return false;
    }
    restartWinTime();
    isEliminateAnimation = true;
    return true;
}

void eliminate_block::countTarget() {
    const engine::ui::Image* image = blockImage.TryGet();
    MainData->MenuMgr->lossTarget(blockType, WorldPos(), image ? image->GetSprite() : nullptr);
}

void eliminate_block::blockClear() {
    if (!startClear()) return;
    engine::Ref<eliminate_block> self(this);
    Eliminate_Timing::After(GetNode(), kClearDelay, [self] {
        if (!self->isPropBlock()) self->MainData->EffectMgr->playEliminateEffect(self->WorldPos(), self->blockType);
        self->dropIdleEffect();
        self->BlockMove.playBlockAnim("Block_Eliminate");
    });
}

void eliminate_block::recycle() {
    initEmptyBlock();  // back above its column with a new colour
    // The flag must fall before setTipBlock, which returns early while it is set and would leave
    // the block out of its normal animation.
    isEliminateAnimation = false;
    setTipBlock(false);
    MainData->EliminateMgr->setClearAll();
}

// Terrain, target count and table all need the old cell and type, so they come before recycle,
// which replaces both. saveRow and saveCol survive recycling, so the marked cell can be released
// last.
void eliminate_block::blockClearCall() {
    if (!isTargetBlock()) Terrain().terrainClear(blockRow, blockCol);
    countTarget();
    Blocks().setBlockEmpty(blockRow, blockCol);
    recycle();
    if (isSaveMove) {
        Blocks().setBlockEmpty(saveRow, saveCol);
        isSaveMove = false;
    }
}

void eliminate_block::blockFly() {
    // Taken before blockClearCall moves the node to the spawn row, or the picture would fly from
    // there.
    const engine::Vec3 from = WorldPos();
    const engine::ui::Image* image = blockImage.TryGet();
    const auto picture = image ? image->GetSprite() : nullptr;  // before the recycle paints a new colour
    blockClearCall();
    MainData->EffectMgr->flyTargetSprite(from, MainData->GetNode().Position(), picture, nullptr, true);
}

void eliminate_block::fusionBlock(int type, const engine::Ref<eliminate_block>& target) {
    if (isEliminateAnimation || !target) return;
    const engine::Vec3 centre = target->WorldPos();
    const engine::Vec3 here = WorldPos();
    // The block standing within 0.01 of the target's position is the centre itself. It stays and
    // changes type, while the others are members that fly in.
    const bool isMember = std::fabs(centre.x - here.x) > 0.01f || std::fabs(centre.y - here.y) > 0.01f;
    if (isMember && Terrain().IsRetainBlock(blockRow, blockCol)) {
        Terrain().terrainClear(blockRow, blockCol);
        return;
    }
    restartWinTime();
    isEliminateAnimation = true;
    engine::Ref<eliminate_block> self(this);
    if (!isMember) {
        Eliminate_Timing::After(GetNode(), kFusionDelay, [self, type] {
            self->countTarget();  // the centre's own colour counts
            MusicMgr::PlaySound(kCreateBombSound);
            self->Terrain().terrainClear(self->blockRow, self->blockCol);
            // Runs after countTarget, which would otherwise count the new type instead of the
            // colour that was fused.
            self->changeProp(type);
            self->isEliminateAnimation = false;
            if (self->isSaveMove) {
                self->Blocks().setBlockEmpty(self->saveRow, self->saveCol);
                self->isSaveMove = false;
            }
            self->MainData->EliminateMgr->setClearAll();
        });
        return;
    }
    // Only the node flies; blockRow and blockCol stay, so the clear that follows empties the
    // member's own cell and not the centre's.
    engine::anim::Tween::Move(GetNode(), {centre.x, centre.y, here.z}, kClearDelay)
        .SetEase(engine::anim::Ease::InCubic)
        .OnComplete([self] {
            if (self) self->BlockMove.playBlockAnim("Block_Eliminate");
        });
}

// A quiet clear: no eliminate animation or effect and no terrain hit, so it empties the cell and
// recycles directly after the delay.
void eliminate_block::fusionClear() {
    if (!startClear()) return;
    engine::Ref<eliminate_block> self(this);
    Eliminate_Timing::After(GetNode(), kClearDelay, [self] {
        self->dropIdleEffect();
        self->countTarget();
        self->Blocks().setBlockEmpty(self->blockRow, self->blockCol);
        self->recycle();
    });
}

void eliminate_block::changeProp(int type) {
    MainData->EffectMgr->playGlowball(WorldPos());
    setType(type);
    setCellCode(blockRow, blockCol, type);
    setImage();
}

bool eliminate_block::specialJudgment() {
    if (!isTargetBlock() || !isInsidePos() || !Terrain().isTargetTerrain(blockRow, blockCol)) return false;
    Eliminate_EliminateMgr& mgr = *MainData->EliminateMgr;
    blockClear();
    MainData->MenuMgr->addScore(5, WorldPos());
    if (mgr.getChangeNum()) MainData->MenuMgr->lossNumberOfSteps();
    // The cell is still valid here because blockClear only schedules its work; the recycle comes
    // later.
    mgr.judgeChange(blockRow, blockCol, true);
    mgr.clearChangeList();
    return true;
}
