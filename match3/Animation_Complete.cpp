/*
 * Maps event names stored in animation clips to methods of this component. The constructor
 * registers them, so a name changed here must change in the clips too.
 */
#include "match3/Animation_Complete.h"

#include "foundation/MusicMgr.h"
#include "platform/anim/Animator.h"
#include "platform/core/Node.h"

#include <string>

Animation_Complete::Animation_Complete() {
    AnswerAnimationEvent("animationComplete", [this](const engine::anim::AnimationEvent&) { animationComplete(); });
    AnswerAnimationEvent("animationStop", [this](const engine::anim::AnimationEvent&) { animationStop(); });
    AnswerAnimationEvent("starShock", [this](const engine::anim::AnimationEvent& e) { starShock(e.intArgument); });
}

void Animation_Complete::animationComplete() { GetNode().SetActive(false); }

void Animation_Complete::animationStop() {
    // Only the animator is switched off; the node stays visible in its last pose.
    if (auto* animator = GetNode().GetComponent<engine::anim::Animator>()) animator->SetEnabled(false);
}

void Animation_Complete::starShock(int i) {
    const engine::Node* star = GetNode().Find("box/star" + std::to_string(i));
    // A star that is missing or hidden gives neither shake nor sound.
    if (!star || !star->ActiveInHierarchy()) return;
    MusicMgr::PhoneShock();
    MusicMgr::PlaySound("Eliminate/Music/Voice/match3_game_stary");
}
