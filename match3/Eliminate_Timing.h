#pragma once
// The board's delays are tweens: they run on the frame clock, go on while
// the board is paused and die with the node they belong to.

#include "platform/anim/Tween.h"
#include "platform/core/Node.h"

#include <functional>
#include <utility>

namespace Eliminate_Timing {

inline void After(engine::Node& owner, float seconds, std::function<void()> call) {
    engine::anim::Tween::DelayedCall(seconds, std::move(call)).SetTarget(owner);
}

}  // namespace Eliminate_Timing
