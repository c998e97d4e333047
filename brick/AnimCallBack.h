#pragma once
// Animation events of the star rating: the clip calls StarStopPlay as each
// star shows; it holds on the last star earned, then ends the level.

#include "platform/anim/AnimationEvents.h"
#include "platform/core/Component.h"

namespace Quon::DZK {

class AnimCallBack : public engine::Component, public engine::anim::AnimationEventReceiver {
public:
    static constexpr float kHoldSeconds = 1.0f;

    int StarRank = 0;

    AnimCallBack();
    bool WantsUpdate() const override { return false; }

    void CancelPlayAnim();
    void StarStopPlay();
    void StarStopPlayCallBack();
};

}  // namespace Quon::DZK
