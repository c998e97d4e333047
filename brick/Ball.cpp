/*
 * Steers a ball from its waiting start to its loss. SetVelocity saves the velocity it replaces in
 * oleVelocity, so a pause stores the flight and a return to Running plays it back. Awake
 * subscribes to the state and ball events that stop, copy or restyle the ball, and OnDestroy
 * unsubscribes. Contacts correct the speed or lose the ball, and Update looks for stuck or escaped
 * ones. Speed, skew and BallNum are static, so the balls share them.
 */
#include "brick/Ball.h"

#include "brick/SoundsHandle.h"

#include "brick/Config.h"
#include "brick/Debug.h"
#include "brick/GameStateNotice.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>

namespace Quon::DZK {
namespace {

const engine::Color kImpactColour{239 / 255.0f, 69 / 255.0f, 15 / 255.0f, 1.0f};
const engine::Color kImpactTrail{227 / 255.0f, 97 / 255.0f, 16 / 255.0f, 27 / 255.0f};
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void SetLook(engine::Node& ball, bool impact) {
    if (engine::Node* fire = ball.Find("fireParticle")) fire->SetActive(impact);
    for (auto* sprite : ball.GetComponentsInChildren<engine::render::SpriteRenderer>(true)) {
        sprite->SetColor(impact ? kImpactColour : kWhite);
    }
    if (engine::Node* trail = ball.Find("Trail")) {
        if (auto* t = trail->GetComponent<engine::anim::TrailRenderer>()) {
            t->SetStartColor(impact ? kImpactTrail : kWhite);
            t->SetEndColor(impact ? kImpactTrail : kWhite);
        }
    }
}

}  // namespace

void Ball::BallInit() {
    Attack = DefaultAttack;
    BallNum = 1;
    Debug::Log("===== BallNum =====" + std::to_string(BallNum));
}

void Ball::ResetStatics() {
    Attack = DefaultAttack;
    BallSpeed = 1000.0f;
    BallNum = 1;
    skewingNum = 0.05;
    isChangeBig = false;
}

// From the initial 0.05 the first call reaches 0.06, passes the limit and returns 0; later calls
// climb by 0.01 again. Bounces of different balls advance the same cycle.
double Ball::NextSkew() {
    skewingNum += 0.01;
    if (skewingNum > 0.05) skewingNum = 0.0;
    return skewingNum;
}

// The skew is added away from zero, so it cannot flip the vertical direction. At speed 1000, (600,
// -800) with skew 0.05 becomes (600, -800.05), length about 1000.04, and comes back as about
// (599.98, -800.02). A zero length returns v as it is, since there is no direction to scale.
engine::Vec2 Ball::KeepSpeed(engine::Vec2 v, double skew) {
    const double vx = v.x;
    const double vy = v.y < 0.0f ? v.y - skew : v.y + skew;
    const double length = std::sqrt(vx * vx + vy * vy);
    if (!(length > 0.0)) return v;
    return {static_cast<float>(vx / length * BallSpeed), static_cast<float>(vy / length * BallSpeed)};
}

engine::physics::Rigidbody2D* Ball::Body() {
    if (!BallRigidbody2D_) {
        if (auto* body = GetNode().GetComponent<engine::physics::Rigidbody2D>()) {
            BallRigidbody2D_ = engine::Ref<engine::physics::Rigidbody2D>(body);
        }
    }
    return BallRigidbody2D_.TryGet();
}

void Ball::SetVelocity(float x, float y) {
    engine::physics::Rigidbody2D* body = Body();
    if (!body) return;
    // Saved before the overwrite. Two stops in a row would save a zero velocity and leave nothing
    // to resume with.
    oleVelocity = body->Velocity();
    body->SetVelocity({x, y});
}

engine::Vec2 Ball::Velocity() const {
    const engine::physics::Rigidbody2D* body = BallRigidbody2D_.TryGet();
    return body ? body->Velocity() : engine::Vec2{};
}

void Ball::Awake() {
    Events::GameState::GameStateChangeEvent.On(this, &Ball::GameStateChange);
    Events::Playing::Ball::BallEvent.On(this, &Ball::BallEventChange);
}

void Ball::Start() {
    BallSpeedShow = BallSpeed;
    Body();
    if (!isSplit) {
        // The level's first ball waits with a straight fall saved for play.
        SetVelocity(0.0f, -BallSpeed);
        // This second call puts (0, -BallSpeed) into oleVelocity; with the first alone the ball
        // would fall at once.
        SetVelocity(0.0f, 0.0f);
    }
    // A ball that starts after the big-ball event has missed it, so the static flag applies the
    // scale here.
    if (isChangeBig) BallEventChange(EnumBallEvent::BallChangeBig);
}

void Ball::OnDestroy() {
    Events::GameState::GameStateChangeEvent.Off(this, &Ball::GameStateChange);
    Events::Playing::Ball::BallEvent.Off(this, &Ball::BallEventChange);
}

void Ball::GameStateChange(EnumGameState, EnumGameState newState) {
    switch (newState) {
        case EnumGameState::Running:
            SetVelocity(oleVelocity.x, oleVelocity.y);
            break;
        case EnumGameState::Suspend:
            SetVelocity(0.0f, 0.0f);
            break;
        case EnumGameState::StarShow:
            SetVelocity(0.0f, 0.0f);
            engine::Destroy(GetNode());
            break;
        case EnumGameState::End:
            engine::Destroy(GetNode());
            break;
        default:
            break;
    }
}

void Ball::BallEventChange(EnumBallEvent event) {
    switch (event) {
        case EnumBallEvent::Split:
            Split();
            break;
        case EnumBallEvent::Impact:
            SetLook(GetNode(), true);
            break;
        case EnumBallEvent::Default:
            SetLook(GetNode(), false);
            break;
        case EnumBallEvent::BallChangeBig:
            GetNode().SetLocalScale({Config::Ball::BallMaxScale, Config::Ball::BallMaxScale, 0.0f});
            isChangeBig = true;
            break;
    }
}

// Runs for each ball that gets the Split event, up to the cap: of 150 balls, 50 can still add a
// copy before BallNum reaches 200. The copy flies the opposite way; a stopped ball has no velocity
// to mirror, so its saved one is used.
void Ball::Split() {
    if (BallNum >= MaxBallNum || GetNode().IsDestroying()) return;
    engine::Vec2 v = Velocity();
    if (v.x == 0.0f && v.y == 0.0f) v = oleVelocity;
    engine::Node& self = GetNode();
    engine::Node& copy = GetWorld().Clone(self, self.Parent());
    // Bricks react to contacts named "Ball" alone, so the copy has to carry its source's name.
    copy.SetName(self.Name());
    copy.SetLocalScale(self.LocalScale());
    copy.SetLocalPosition(self.LocalPosition());
    if (Ball* ball = copy.GetComponent<Ball>()) {
        // Makes the copy's Start skip the first ball's waiting setup, which would replace the
        // velocity given here.
        ball->isSplit = true;
        ball->SetVelocity(-v.x, -v.y);
        // A copy made in a pause waits with its velocity saved, as its source does.
        if (!GameStateNotice::Is(EnumGameState::Running)) ball->SetVelocity(0.0f, 0.0f);
        const bool impact = self.Find("fireParticle") && self.Find("fireParticle")->ActiveSelf();
        SetLook(copy, impact);
    }
    ++BallNum;
}

void Ball::OnCollisionEnter2D(const engine::physics::Contact2D& contact) {
    if (contact.name.find("Wall-") != std::string::npos) SoundsHandle::AudioPlay("arkanoid_game_tachwallbrick");
}

// Sets the body directly, which leaves oleVelocity alone. A purely horizontal or vertical velocity
// is passed over and does not advance the skew; Watchdog turns a ball that stays on such a line.
void Ball::OnCollisionExit2D(const engine::physics::Contact2D& contact) {
    const engine::Vec2 v = contact.velocity;
    if (v.x == 0.0f || v.y == 0.0f) return;
    engine::physics::Rigidbody2D* body = Body();
    if (body) body->SetVelocity(KeepSpeed(v, NextSkew()));
}

// The node outlives this call, so lost_ keeps a second contact from lowering BallNum twice for one
// ball.
void Ball::OnTriggerEnter2D(const engine::physics::Contact2D& contact) {
    if (contact.name != "Wall-Bottom" || lost_) return;
    lost_ = true;
    engine::Destroy(GetNode());
    SoundsHandle::AudioPlay("arkanoid_game_ballfall");
    --BallNum;
    if (BallNum <= 0) {
        Debug::Log("===== BallNum -- =====" + std::to_string(BallNum));
        GameStateNotice::SetGameState(EnumGameState::NotHaveBall);
    }
}

void Ball::Update(float) {
    if (!GameStateNotice::Is(EnumGameState::Running)) return;
    Watchdog();
    EscapeGuard();
}

// The sixth unchanged sample in a row triggers the kick, 360 frames after the value was recorded.
// BallX_ starts at 0, so a ball that keeps to a straight vertical line is turned after its first
// 360 running frames. The kick, (500, -500) at speed 1000, is shorter than BallSpeed until a
// bounce rescales it.
void Ball::Watchdog() {
    if (++ResetNum_ < kSampleFrames) return;
    ResetNum_ = 0;
    const engine::Vec2 v = Velocity();
    if (v.y != BallY_) {
        BallY_ = v.y;
        RepeatYNum_ = 0;
    } else if (++RepeatYNum_ > kRepeatLimit) {
        SetVelocity(0.5f * BallSpeed, -0.5f * BallSpeed);
    }
    // Read again, because the y check may just have changed the velocity.
    const engine::Vec2 w = Velocity();
    if (w.x != BallX_) {
        BallX_ = w.x;
        RepeatXNum_ = 0;
    } else if (++RepeatXNum_ > kRepeatLimit) {
        SetVelocity(0.5f * BallSpeed, -0.5f * BallSpeed);
    }
}

// The bounds are in the parent's space, so the return point goes through the parent's transform
// before the body gets it. The velocity is kept.
void Ball::EscapeGuard() {
    const engine::Vec3 p = GetNode().LocalPosition();
    if (p.y > 6.0f || p.x < -5.0f || p.x > 5.0f || p.y < -6.0f) {
        if (engine::physics::Rigidbody2D* body = Body()) {
            const engine::Vec2 at = GetNode().Parent() ? GetNode().Parent()->TransformPoint({0.0f, -1.5f})
                                                       : engine::Vec2{0.0f, -1.5f};
            body->SetPosition(at);
        } else {
            GetNode().SetLocalPosition({0.0f, -1.5f, 0.0f});
        }
    }
}

}  // namespace Quon::DZK
