#pragma once
// The racket. A press on the touch area arms the drag: the racket jumps
// under the finger, then follows its travel, within the side walls. A ball
// entering its trigger leaves upwards at an angle set by where it struck; a
// falling prop entering it takes effect.

#include "brick/Events.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "platform/physics/Contact2D.h"

namespace Quon::DZK {

class Racket : public engine::Component, public engine::physics::ContactReceiver2D {
public:
    static inline float RacketLength = 100.0f;
    static inline bool StartAtCorrectPosition = false;

    static void ResetStatics();
    // How far the racket's centre may go each side, in units.
    static float Bound(float racketLength);
    // The velocity of a ball that struck `dx` units right of the centre.
    static engine::Vec2 BounceVelocity(float dx, float racketLength, float speed);

    void RacketGrowthProp();
    void RacketShorteningProp();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnTriggerEnter2D(const engine::physics::Contact2D& contact) override;

private:
    void PlayingEventChange(EnumPlayingEvent event);
    void RacketEventChange(EnumRacketEvent event);
    void GameStateChange(EnumGameState oldState, EnumGameState newState);
    void BallArrives(engine::Node& ball);
    void PropArrives(engine::Node& child);
    void Place(float x);
    void ShowMarker(const char* sprite);
    void ApplyLength();
    float PointerLocalX(engine::Vec2 screen) const;

    float TouchStartPosX_ = 0.0f;
    float RacketStartPosX_ = 0.0f;
    engine::Ref<engine::Node> tipMove_;
    engine::Ref<engine::Node> CheckPos_;
    engine::Ref<engine::Node> BGparticle_;

    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::Racket", &ResetStatics};
};

}  // namespace Quon::DZK
