/*
 * Moves one block toward its target cell in fixed steps. initMove binds the node, setTargetePos
 * sets the goal and raises isMove, and blockMove is then called once per step. Reaching the goal
 * does not lower isMove: the caller has to see isArriveTarget and call setStop, and until then
 * isMoveBlock reports the block as moving.
 */
#include "match3/Eliminate_BlockMove.h"

#include "foundation/MusicMgr.h"
#include "match3/eliminate_block.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Node.h"

#include <cmath>

namespace {

// The tolerance can be this small because the last step sets the target position exactly.
constexpr float kArrived = 0.00001f;
constexpr const char* kFallSound = "Eliminate/Music/Voice/match3_game_squarefall";

}  // namespace

void Eliminate_BlockMove::initMove(eliminate_block& block) {
    blockTransform = &block.GetNode();
    Block = &block;
    blockAnimator = block.GetNode().GetComponent<engine::anim::Animator>();
    isMove = true;
}

void Eliminate_BlockMove::setTargetePos(int row, int col) {
    // Cells are 80 units apart and cell (0, 0) lies at (-280, -280). Row 3, column 5 gives x = 400
    // - 280 = 120 and y = 240 - 280 = -40.
    targetPos = {static_cast<float>(col * 80 - 280), static_cast<float>(row * 80 - 280)};
    isMove = true;
}

bool Eliminate_BlockMove::isArriveTarget() const {
    const engine::Vec3& p = blockTransform->LocalPosition();
    return std::fabs(p.x - targetPos.x) < kArrived && std::fabs(p.y - targetPos.y) < kArrived;
}

bool Eliminate_BlockMove::isMoveBlock() const { return !isArriveTarget() || isMove; }

void Eliminate_BlockMove::blockMove() {
    engine::Node& node = *blockTransform;
    const engine::Vec3 start = node.LocalPosition();
    const float s = static_cast<float>(speed);
    float vx = 0.0f;
    float vy = 0.0f;
    // A step that would pass the target leaves the speed on that axis at zero. From 80 above, the
    // distance goes 80, 45, 10, and then the block lands.
    if (start.y > targetPos.y) {
        if (start.y - s < targetPos.y) {
            node.SetLocalPosition({start.x, targetPos.y, start.z});
        } else {
            vy = -s;
            // The sound belongs to full downward steps only, not to rising, sideways or landing
            // ones.
            MusicMgr::PlaySoundMusic(kFallSound);
        }
    } else {
        if (start.y + s > targetPos.y) node.SetLocalPosition({start.x, targetPos.y, start.z});
        else vy = s;
    }
    if (start.x > targetPos.x) {
        if (start.x - s < targetPos.x) node.SetLocalPosition({targetPos.x, start.y, start.z});
        else vx = -s;
    } else if (start.x < targetPos.x) {
        if (start.x + s > targetPos.x) node.SetLocalPosition({targetPos.x, start.y, start.z});
        else vx = s;
    }
    // Once neither axis has a full step left, the block is put exactly on the target.
    if (vx != 0.0f || vy != 0.0f) node.SetLocalPosition({start.x + vx, start.y + vy, start.z});
    else node.SetLocalPosition({targetPos.x, targetPos.y, start.z});
}

void Eliminate_BlockMove::setStop() {
    const float z = blockTransform->LocalPosition().z;
    blockTransform->SetLocalPosition({targetPos.x, targetPos.y, z});
    isMove = false;
}

void Eliminate_BlockMove::backPos() {
    engine::Node& node = *blockTransform;
    const engine::Vec3 to{targetPos.x, targetPos.y, node.LocalPosition().z};
    engine::Ref<engine::Node> target = &node;
    engine::anim::Tween::LocalMove(node, to, 0.2f)
        .SetEase(engine::anim::Ease::OutQuart)
        .OnComplete([this, target, to] {
            // The callback holds a plain `this`, so the node is checked before isMove is written;
            // the mover must live as long as its node.
            if (!target) return;
            target->SetLocalPosition(to);
            // Raised again so that the block counts as moving until setStop is called.
            isMove = true;
        });
}

void Eliminate_BlockMove::playBlockAnim(const std::string& name) {
    // Asking for the current animation again does not restart it.
    if (name == curAnimationName) return;
    curAnimationName = name;
    if (engine::anim::Animator* animator = blockAnimator.TryGet()) animator->Play(name);
}
