/*
 * Drags the racket with the pointer, deflects the balls that reach it and applies the props it
 * catches. Pointer input is polled in Update, collisions come in through OnTriggerEnter2D, and the
 * rest of the game reaches it through the events subscribed in Awake. Lengths are in hundredths of
 * a unit and positions in units, hence the factors of 100. Scale, wall bound and bounce angle all
 * derive from the static RacketLength, so a change to it must be followed by a new scale and, when
 * the racket grows, by Place.
 */
#include "brick/Racket.h"

#include "brick/Ball.h"
#include "brick/Brick.h"
#include "brick/Config.h"
#include "brick/Data.h"
#include "brick/Debug.h"
#include "brick/GameStateNotice.h"
#include "brick/Prop.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quon::DZK {
namespace {

bool Running() { return GameStateNotice::Is(EnumGameState::Running); }

engine::Node* Sibling(const engine::Node& self, const char* name) {
    return self.Parent() ? self.Parent()->Find(name) : nullptr;
}

}  // namespace

void Racket::ResetStatics() {
    RacketLength = Config::Racket::RacketDefaultLength;
    StartAtCorrectPosition = false;
}

// Half the screen less one wall and half the racket, so a racket longer by 20 loses 0.1 units of
// travel on each side. The result must not be negative, because Place hands it to std::clamp as
// the upper limit and its negation as the lower.
float Racket::Bound(float racketLength) {
    return (Config::ScreenWidth * 0.5f - Config::WallWidth - racketLength * 0.5f) / 100.0f;
}

engine::Vec2 Racket::BounceVelocity(float dx, float racketLength, float speed) {
    // The offset from the centre becomes a tilt away from vertical. With a length of 100 and dx =
    // 0.55, r is 55 / 110 = 0.5 and the tilt 40 degrees, so the ball leaves to the right at about
    // (0.64, 0.77) times the speed.
    const float r = std::fabs(dx) * 100.0f / (racketLength + 10.0f);
    // Far past the end (a ball much bigger than the racket) still leaves upwards.
    const double a = std::min(r * 0.8 * 100.0, 89.0);
    // Straight up exactly: 1 / tan(90 degrees) is not quite 0 in floating point.
    if (a == 0.0) return {0.0f, speed};
    const double angle = (dx >= 0.0f ? 90.0 - a : 90.0 + a) * std::numbers::pi / 180.0;
    // x is the sideways travel for a rise of 1. Dividing by the length keeps the ball's speed the
    // same at every angle. The cap of 89 degrees above keeps the tangent away from 0.
    const double x = 1.0 / std::tan(angle);
    const double length = std::sqrt(x * x + 1.0);
    return {static_cast<float>(x / length * speed), static_cast<float>(1.0 / length * speed)};
}

void Racket::Awake() {
    Events::Playing::PlayingEvent.On(this, &Racket::PlayingEventChange);
    Events::Playing::Racket::RacketEvent.On(this, &Racket::RacketEventChange);
    Events::GameState::GameStateChangeEvent.On(this, &Racket::GameStateChange);
    engine::Node& self = GetNode();
    // A sibling that is not found leaves its reference empty, and the code that uses it then skips
    // its work.
    if (engine::Node* n = Sibling(self, "tipMove")) tipMove_ = engine::Ref<engine::Node>(n);
    if (engine::Node* n = Sibling(self, "CheckPos")) CheckPos_ = engine::Ref<engine::Node>(n);
    if (engine::Node* n = Sibling(self, "BGparticle")) BGparticle_ = engine::Ref<engine::Node>(n);
}

// RacketLength is static and can outlive a node, so a new racket takes over the current length
// instead of assuming the default.
void Racket::Start() { ApplyLength(); }

void Racket::OnDestroy() {
    Events::Playing::PlayingEvent.Off(this, &Racket::PlayingEventChange);
    Events::Playing::Racket::RacketEvent.Off(this, &Racket::RacketEventChange);
    Events::GameState::GameStateChangeEvent.Off(this, &Racket::GameStateChange);
}

void Racket::ApplyLength() {
    // The scale is relative to the default length, so the template's own width has to stand for
    // that length.
    GetNode().SetLocalScale({RacketLength / Config::Racket::RacketDefaultLength, 1.0f, 1.0f});
}

void Racket::RacketGrowthProp() {
    if (RacketLength >= Config::Racket::RacketMaxLength) return;
    RacketLength += Config::Racket::RacketAddLength;
    ApplyLength();
    Place(GetNode().LocalPosition().x);  // the longer racket may now reach past a wall
}

void Racket::RacketShorteningProp() {
    if (RacketLength <= Config::Racket::RacketMinLength) return;
    // No new Place is needed here: a shorter racket has a wider bound, so its present position
    // stays valid.
    RacketLength -= Config::Racket::RacketAddLength;
    ApplyLength();
}

void Racket::Place(float x) {
    const float b = Bound(RacketLength);
    x = std::clamp(x, -b, b);
    // y and z are forced to 0, so the racket's height comes from its parent. The marker follows in
    // x and keeps its own y and z.
    GetNode().SetLocalPosition({x, 0.0f, 0.0f});
    if (engine::Node* marker = tipMove_.TryGet()) {
        engine::Vec3 p = marker->LocalPosition();
        p.x = x;
        marker->SetLocalPosition(p);
    }
}

void Racket::ShowMarker(const char* sprite) {
    engine::Node* marker = tipMove_.TryGet();
    auto* renderer = marker ? marker->GetComponent<engine::render::SpriteRenderer>() : nullptr;
    // If the renderer or the picture is missing, the marker keeps the sprite it has.
    if (auto picture = Data::GetSprite(sprite); renderer && picture) renderer->SetSprite(picture);
}

float Racket::PointerLocalX(engine::Vec2 screen) const {
    engine::render::Camera* camera = engine::render::Camera::Main(GetWorld());
    engine::Node* check = CheckPos_.TryGet();
    // Falling back to the present x makes the following Place leave the racket where it is.
    if (!camera || !check) return GetNode().LocalPosition().x;
    const engine::Vec2 world = camera->ScreenToWorld(screen);
    const engine::Vec3 at = check->Position();
    // CheckPos_ serves as a probe. Moved to the pointer's world x, it reads that point back in the
    // space of its parent, which is also the racket's parent.
    check->SetPosition({world.x, at.y, at.z});
    return check->LocalPosition().x;
}

void Racket::Update(float) {
    const engine::Input& input = GetWorld().GetInput();
    if (input.PrimaryButtonUp()) {
        if (Running()) ShowMarker("game_selecticon");
        // A release disarms the drag even when play is not running, so the flag must be set again
        // from outside before the next press can move the racket.
        StartAtCorrectPosition = false;
        return;
    }
    if (!StartAtCorrectPosition || !Running()) return;
    if (input.PrimaryButtonDown()) {
        TouchStartPosX_ = input.PointerPosition().x;
        Place(PointerLocalX(input.PointerPosition()));
        // Read back after Place, so the drag starts from the clamped position and not from a point
        // beyond the wall.
        RacketStartPosX_ = GetNode().LocalPosition().x;
        ShowMarker("game_Onselecticon");
    } else if (input.PrimaryButton()) {
        // Travel is measured from the press, not from the last frame: 50 pointer units to the
        // right give 0.5 units. A pointer that overshoots a wall must come back by the overshoot
        // before the racket moves again.
        const float dx = (input.PointerPosition().x - TouchStartPosX_) / 100.0f;
        const float b = Bound(RacketLength);
        float x = RacketStartPosX_ + dx;
        x = dx >= 0.0f ? std::min(x, b) : std::max(x, -b);
        Place(x);
    }
}

void Racket::OnTriggerEnter2D(const engine::physics::Contact2D& contact) {
    engine::Node* other = contact.node.TryGet();
    // A node waiting to be destroyed can still report a contact, so this keeps a caught prop from
    // taking effect twice.
    if (!other || other->IsDestroying()) return;
    if (contact.name == "Ball") {
        BallArrives(*other);
    } else if (contact.name.find("Prop_") != std::string::npos) {
        PropArrives(*other);
    }
}

void Racket::BallArrives(engine::Node& ball) {
    if (engine::Node* anim = GetNode().Find("RacketAnim")) {
        auto* animator = anim->GetComponent<engine::anim::Animator>();
        // The flag is raised only when it is down, so a second ball does not set it again while it
        // is still up.
        if (animator && !animator->GetBool("isPlay")) animator->SetBool("isPlay", true);
    }
    const float dx = ball.Position().x - GetNode().Position().x;
    // The ball's incoming direction and speed play no part; the point of impact and
    // Ball::BallSpeed decide the result.
    const engine::Vec2 v = BounceVelocity(dx, RacketLength, Ball::BallSpeed);
    if (Ball* b = ball.GetComponent<Ball>()) b->SetVelocity(v.x, v.y);
}

void Racket::PropArrives(engine::Node& child) {
    // The collider is on the visible child, while the type is held by the Prop on its parent.
    Prop* prop = child.Parent() ? child.Parent()->GetComponent<Prop>() : nullptr;
    if (!prop) return;
    const Prop::EnumPropType type = prop->PropType;
    Debug::Log(std::string("-=============== PropType =") + Prop::Name(type));
    // Only the child goes. The empty parent falls on until Prop::Update destroys it below
    // kLostBelow.
    engine::Destroy(child);
    using PropEvents = Events::Playing::Prop;
    switch (type) {
        case Prop::EnumPropType::DamageIncreasedProp:
            Ball::Attack = std::min(Ball::Attack + Ball::PropAddAttack, Ball::MaxAttack);
            break;
        case Prop::EnumPropType::ImpactProp:
            // This prop works as a toggle: caught in the default brick state it emits Impact, in
            // any other state UnImpact.
            if (Brick::nowBrickState == EnumBrickState::Default) {
                Debug::Log("道具 - 冲撞状态");
                PropEvents::PropEvent.Emit(EnumPropEvent::Impact);
            } else {
                Debug::Log("道具 - 正常状态");
                PropEvents::PropEvent.Emit(EnumPropEvent::UnImpact);
            }
            break;
        case Prop::EnumPropType::SplitProp:
            Events::Playing::Ball::BallEvent.Emit(EnumBallEvent::Split);
            break;
        case Prop::EnumPropType::RacketGrowthProp:
            RacketGrowthProp();
            break;
        case Prop::EnumPropType::RacketShorteningProp:
            RacketShorteningProp();
            break;
        case Prop::EnumPropType::NoDie:
            PropEvents::PropEvent.Emit(EnumPropEvent::NoDie);
            break;
        case Prop::EnumPropType::BallChangeBig:
            PropEvents::PropEvent.Emit(EnumPropEvent::BallChangeBig);
            break;
    }
}

void Racket::PlayingEventChange(EnumPlayingEvent event) {
    // Going on with a game recentres the racket but keeps the length it had gained or lost.
    if (event == EnumPlayingEvent::Go_On_Game) Place(0.0f);
}

void Racket::RacketEventChange(EnumRacketEvent event) {
    if (event == EnumRacketEvent::RacketGrowthProp) RacketGrowthProp();
}

void Racket::GameStateChange(EnumGameState, EnumGameState newState) {
    if (newState != EnumGameState::Loading) return;
    // The length is restored before Place, so the bound used there belongs to the default racket.
    // A scale of 1 is what ApplyLength would give for it.
    RacketLength = Config::Racket::RacketDefaultLength;
    GetNode().SetLocalScale({1.0f, 1.0f, 1.0f});
    Place(0.0f);
    Debug::Log("球拍 localScale = 1");
}

}  // namespace Quon::DZK
