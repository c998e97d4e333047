/*
 * Binds three animation event names to methods and counts star events until the count equals
 * Playing::UserStart, then stops the animator and schedules the ending, which destroys the node
 * and sets the state to End.
 */
#include "brick/AnimCallBack.h"

#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace Quon::DZK {

AnimCallBack::AnimCallBack() {
    AnswerAnimationEvent("CancelPlayAnim", [this](const engine::anim::AnimationEvent&) { CancelPlayAnim(); });
    AnswerAnimationEvent("StarStopPlay", [this](const engine::anim::AnimationEvent&) { StarStopPlay(); });
    AnswerAnimationEvent("StarStopPlayCallBack", [this](const engine::anim::AnimationEvent&) { StarStopPlayCallBack(); });
}

void AnimCallBack::CancelPlayAnim() {
    if (auto* animator = GetNode().GetComponent<engine::anim::Animator>()) animator->SetBool("isPlay", false);
}

void AnimCallBack::StarStopPlay() {
    ++StarRank;
    // An exact match, so later events don't schedule another ending: with UserStart 2, the first
    // and third events return here.
    if (StarRank != Playing::UserStart) return;
    if (auto* animator = GetNode().GetComponent<engine::anim::Animator>()) animator->SetSpeed(0.0f);
    Invoke(kHoldSeconds, [this] { StarStopPlayCallBack(); });
}

void AnimCallBack::StarStopPlayCallBack() {
    engine::Destroy(GetNode());
    GameStateNotice::SetGameState(EnumGameState::End);
}

}  // namespace Quon::DZK
