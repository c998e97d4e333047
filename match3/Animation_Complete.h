#pragma once
// Methods that animation clips call at chosen moments: hide the animated
// object at the end of its clip (pooled effects are free again once hidden),
// freeze its pose, or shake as a rating star comes in.

#include "platform/anim/AnimationEvents.h"
#include "platform/core/Component.h"

class Animation_Complete : public engine::Component, public engine::anim::AnimationEventReceiver {
public:
    Animation_Complete();

    void animationComplete();
    void animationStop();
    void starShock(int i);
};
