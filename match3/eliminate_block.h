/*
 * Keeps a block's whole state in public fields, with the steps that need a fixed order behind
 * private helpers. The type exists three times, as blockType, as the looked-up BlockData and as a
 * code in the board's table, and a change has to bring all three in line, as changeProp does. The
 * flags mark the phase: isClearJudge for judged, isEliminateAnimation for clearing, isSaveMove for
 * a move that may be undone.
 */
#pragma once
// One pooled block of the board: its type and cell, its motion, its part in
// input (taps come through its button, swipes are sampled each fixed step),
// judging, falling and clearing. The pool never grows: a cleared block is
// recycled to the spawn row above its column.

#include "match3/Eliminate_BlockData.h"
#include "match3/Eliminate_BlockMove.h"
#include "platform/anim/AnimationEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

namespace engine::ui {
class Image;
}
class eliminate_menu;
class Eliminate_BlockMgr;
class Eliminate_TerrainMgr;

class eliminate_block : public engine::Component,
                        public engine::anim::AnimationEventReceiver,
                        public engine::ui::IPointerDownHandler,
                        public engine::ui::IPointerUpHandler {
public:
    static constexpr float kSwipePixels = 50.0f;  // screen pixels: does not scale with the screen

    eliminate_block();

    engine::Ref<eliminate_menu> MainData;
    Eliminate_BlockMove BlockMove;
    Eliminate_BlockData BlockData;
    engine::Ref<engine::ui::Image> blockImage;
    // Idle effects of a prop, shown while the block has that type. An empty list also tells
    // moveStop to nudge the block itself.
    std::vector<engine::Ref<engine::Node>> effectList;
    // Seconds that must pass between two swipe samples.
    float Ping = 0.05f;
    bool isClickStart = false;
    // Time of the last press, release or sample, from which longClick counts Ping.
    double lastTime = 0.0;
    engine::Vec2 lastPos;
    int initCol = 0;
    int blockType = 0;
    int blockRow = 0;
    int blockCol = 0;
    bool isClearJudge = false;
    // Set from the start of a clear or fusion until the block is recycled or changed; movement,
    // tips and further clears are refused meanwhile.
    bool isEliminateAnimation = false;
    bool isBlockTipAni = false;
    // While true, saveRow and saveCol name a second cell that this block still occupies and has to
    // release.
    bool isSaveMove = false;
    int saveRow = 0;
    int saveCol = 0;
    bool isFristDown = true;

    void Awake() override;
    // No update of its own: moveLogic has to be called from outside.
    bool WantsUpdate() const override { return false; }
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

    // life cycle
    void initBlock(eliminate_menu& menu, int i, int j);
    void initEmptyBlock();
    void setImage();
    // Sets the number only; setImage must follow to refresh the sprite and BlockData.
    void setType(int type) { blockType = type; }
    void setTipBlock(bool isTip);
    void bombSpriteChange();

    // predicates
    bool isPropBlock() const { return BlockData.IsProp; }
    bool isNormalBlock() const { return BlockData.IsNormal; }
    bool isTargetBlock() const { return BlockData.IsTarget; }
    bool isColorBlock() const { return blockType == 2009; }
    bool isSameType(int type) const { return blockType == type; }
    bool isSamePos(int row, int col) const { return blockRow == row && blockCol == col; }
    bool isInsidePos() const;
    bool isCanClear() const;
    bool isBlockClearComplete() const;

    // input and motion
    void longClick();
    void moveLogic();
    void changeLeftAndRight(int num);
    void changeUpAndDown(int num);
    void saveMove(int dRow, int dCol);
    void resetMove();
    void moveStop(engine::Vec2 pos);
    void restClear();
    void backPos() { BlockMove.backPos(); }
    void setUseChangeProp() { BlockMove.setChangePropStop(); }

    // judging
    bool isCanClearJudge();
    void blockEliminateJudge();

    // falling
    void blockComplement();
    bool GetIsHaveComplement() const;
    void setComplement(int col);
    void resetBlockMove();
    void setResetBlock();

    // clearing
    void blockClear();
    void blockClearCall();
    void blockFly();
    void fusionBlock(int type, const engine::Ref<eliminate_block>& target);
    void fusionClear();
    void changeProp(int type);
    void playHitAni() { BlockMove.playBlockAnim("Block_Down"); }
    bool specialJudgment();

    engine::Vec3 WorldPos() const;

private:
    Eliminate_BlockMgr& Blocks() const;
    Eliminate_TerrainMgr& Terrain() const;
    void moveToCell(int row, int col);
    void complementEnd();
    void recycle();
    void dropIdleEffect();
    void restartWinTime();
    bool startClear();
    void countTarget();
    void setCellCode(int row, int col, int code) const;
};
