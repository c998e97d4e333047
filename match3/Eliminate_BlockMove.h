#pragma once
// A block's motion: 35 units per fixed step toward its target cell, with no
// tweens, so a one-cell move takes exactly three steps.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Node;
namespace anim {
class Animator;
}
}  // namespace engine
class eliminate_block;

class Eliminate_BlockMove {
public:
    engine::Ref<engine::Node> blockTransform;
    engine::Ref<eliminate_block> Block;
    engine::Ref<engine::anim::Animator> blockAnimator;
    std::string curAnimationName;
    engine::Vec2 targetPos{0.0f, 0.0f};
    int speed = 35;
    bool isMove = false;

    void initMove(eliminate_block& block);
    void setTargetePos(int row, int col);
    void blockMove();
    bool isMoveBlock() const;
    bool isArriveTarget() const;
    void setStop();
    void setChangePropStop() { setStop(); }
    void backPos();
    void playBlockAnim(const std::string& name);
};
