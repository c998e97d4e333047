#pragma once
// A ball. The physics moves and bounces it; this keeps its speed exact after
// every bounce, nudges its direction so that no ball loops for ever, puts
// back a ball that escaped the field, counts the balls in play and loses a
// ball at the bottom. It stops on pause and resumes with its saved velocity.

#include "brick/Events.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "platform/physics/Contact2D.h"

namespace engine::physics {
class Rigidbody2D;
}

namespace Quon::DZK {

class Ball : public engine::Component, public engine::physics::ContactReceiver2D {
public:
    static inline int Attack = 10;
    static inline float BallSpeed = 1000.0f;
    static constexpr int DefaultAttack = 10;
    static constexpr int PropAddAttack = 10;
    static constexpr int MaxAttack = 50;
    static inline int BallNum = 1;
    static constexpr int MaxBallNum = 200;
    static inline double skewingNum = 0.05;
    static inline bool isChangeBig = false;

    // Watchdog: one sample every this many frames; a component unchanged
    // over more than kRepeatLimit samples in a row gets the ball unstuck.
    static constexpr int kSampleFrames = 60;
    static constexpr int kRepeatLimit = 5;

    static void BallInit();
    static void ResetStatics();
    // The direction nudge a bounce adds, cycling 0, 0.01, ... 0.05.
    static double NextSkew();
    // A bounce's velocity with the nudge applied, at the level's speed.
    static engine::Vec2 KeepSpeed(engine::Vec2 v, double skew);

    float BallSpeedShow = 0.0f;
    bool isSplit = false;
    engine::Vec2 oleVelocity;

    void SetVelocity(float x, float y);
    engine::Vec2 Velocity() const;
    void AddBallNum() { ++BallNum; }
    void Let_Ball_Impact() { BallEventChange(EnumBallEvent::Impact); }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::physics::Contact2D& contact) override;
    void OnCollisionExit2D(const engine::physics::Contact2D& contact) override;
    void OnTriggerEnter2D(const engine::physics::Contact2D& contact) override;

private:
    void GameStateChange(EnumGameState oldState, EnumGameState newState);
    void BallEventChange(EnumBallEvent event);
    void Split();
    void Watchdog();
    void EscapeGuard();
    engine::physics::Rigidbody2D* Body();

    engine::Ref<engine::physics::Rigidbody2D> BallRigidbody2D_;
    float BallY_ = 0.0f;
    float BallX_ = 0.0f;
    int RepeatYNum_ = 0;
    int RepeatXNum_ = 0;
    int ResetNum_ = 0;
    bool lost_ = false;

    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::Ball", &ResetStatics};
};

}  // namespace Quon::DZK
