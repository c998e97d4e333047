/*
 * Places bricks in a shared grid, takes ball hits and settles the consequences of a brick's end.
 * Init registers the brick in BrickBox, and Start finds its collider and effect box and adopts the
 * current impact state. Hits and blasts just request destruction; drops, chain blasts, sounds,
 * counters and the win are handled in OnDestroy. Whether a brick still holds its cell, or was
 * taken out by a blast, decides if its end counts.
 */
#include "brick/Brick.h"

#include "brick/SoundsHandle.h"
#include "brick/VibrateHandle.h"

#include "brick/Ball.h"
#include "brick/Data.h"
#include "brick/Debug.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "platform/anim/Animator.h"
#include "platform/core/Guard.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"

namespace Quon::DZK {
namespace {

bool InGrid(int x, int y) { return x >= 0 && x < Brick::kCols && y >= 0 && y < Brick::kRows; }

bool Running() { return GameStateNotice::Is(EnumGameState::Running); }

}  // namespace

// Empties the cells without destroying the bricks. A brick still alive afterwards is no longer
// registered, so its later end brings no effects or counts.
void Brick::InitBrickBox() {
    for (auto& row : BrickBox) row.fill({});
}

Brick* Brick::At(int x, int y) { return InGrid(x, y) ? BrickBox[y][x].TryGet() : nullptr; }

// Relies on the four bomb types standing next to each other in the enum, values 3 to 6.
bool Brick::IsBomb(EnumBrickType type) {
    return type >= EnumBrickType::HorizontalBombBrick && type <= EnumBrickType::NinePalaceLatticeBombBrick;
}

void Brick::ResetStatics() {
    InitBrickBox();
    nowBrickState = EnumBrickState::Default;
    SurplusBrickNum = 0;
    SurplusAllBrickNum = 0;
}

void Brick::Awake() { Events::Playing::Brick::BrickStateEvent.On(this, &Brick::BrickStateChange); }

void Brick::Init(const InitArgs& args) {
    if (!InGrid(args.x, args.y)) {
        Debug::LogError("设置砖块位置 异常 x =" + std::to_string(args.x) + " y =" + std::to_string(args.y));
        return;
    }
    // The cell passes to the new brick before the old one's OnDestroy runs. The old one then finds
    // itself unregistered and leaves without a drop, a sound or a change to the counters.
    if (Brick* old = At(args.x, args.y); old && old != this) engine::Destroy(old->GetNode());
    BrickBox[args.y][args.x] = engine::Ref<Brick>(this);
    brickType = args.brickType;
    hp = args.hp;
    HasFallProp = args.hasFallProp;
    propType = args.propType;
    isNoDie = args.isNoDie;
    SetBrickPos(args.x, args.y);
    SetBrickSprite(args.BrickSprite);
}

// Columns are 0.6 apart and rows go down by 0.3, so cell (11, 19) lies at (6.6, -5.7). BrickBox is
// not touched here: a caller that moves a brick must move its grid entry too, or Registered fails.
void Brick::SetBrickPos(int px, int py) {
    if (!InGrid(px, py)) {
        Debug::LogError("设置砖块位置 异常 x =" + std::to_string(px) + " y =" + std::to_string(py));
        return;
    }
    x = px;
    y = py;
    GetNode().SetLocalPosition({px * 60.0f / 100.0f, py * -30.0f / 100.0f, 0.0f});
}

void Brick::SetBrickSprite(EnumBrickSpriteType bs) {
    // Init gets here before Start has looked for the animator, so it is fetched on demand.
    if (!myAnimator_) {
        if (auto* animator = GetNode().GetComponent<engine::anim::Animator>()) {
            myAnimator_ = engine::Ref<engine::anim::Animator>(animator);
        }
    }
    if (engine::anim::Animator* animator = myAnimator_.TryGet()) {
        // Reads brickType, which Init must therefore set first. Bombs get -1, outside the range of
        // the coloured sprites.
        animator->SetInteger("Stype", IsBomb(brickType) ? -1 : static_cast<int>(bs));
    }
}

void Brick::Start() {
    if (!myAnimator_) {
        if (auto* animator = GetNode().GetComponent<engine::anim::Animator>()) {
            myAnimator_ = engine::Ref<engine::anim::Animator>(animator);
        }
    }
    if (auto* box = GetNode().GetComponent<engine::physics::BoxCollider2D>()) {
        myBoxCollider2D_ = engine::Ref<engine::physics::BoxCollider2D>(box);
    }
    engine::Node* boxParent = GetNode().Parent() ? GetNode().Parent()->Parent() : nullptr;
    if (engine::Node* fx = boxParent ? boxParent->Find("BreakFXBox") : nullptr) BreakFXBox_ = engine::Ref<engine::Node>(fx);
    if (IsBomb(brickType)) {
        if (engine::anim::Animator* animator = myAnimator_.TryGet()) animator->SetEnabled(true);
    }
    // A brick built while the impact effect is on starts as a trigger too.
    BrickStateChange(nowBrickState);
}

// As a trigger the brick no longer bounces the ball, and hits arrive in OnTriggerEnter2D instead.
// Walls stay solid in both states.
void Brick::BrickStateChange(EnumBrickState state) {
    if (brickType == EnumBrickType::WallBrick) return;
    if (engine::physics::BoxCollider2D* box = myBoxCollider2D_.TryGet()) box->SetTrigger(state == EnumBrickState::Impact);
}

// With hp 30 and Attack 10 the hits leave 20, 10 and 0, and the third destroys the brick. A wall
// loses hp as well but is not destroyed by it. A brick already on its way out ignores further
// hits, so effects do not play twice.
void Brick::OnCollisionEnter2D(const engine::physics::Contact2D& contact) {
    if (contact.name != "Ball" || GetNode().IsDestroying()) return;
    PlayAnim();
    hp -= Ball::Attack;
    if (brickType == EnumBrickType::WallBrick) {
        SoundsHandle::AudioPlay("arkanoid_game_tachwallbrick");
    } else if (hp <= 0) {
        engine::Destroy(GetNode());
    }
}

// During the impact effect one touch breaks the brick whatever its hp.
void Brick::OnTriggerEnter2D(const engine::physics::Contact2D& contact) {
    if (contact.name != "Ball" || GetNode().IsDestroying()) return;
    PlayAnim();
    engine::Destroy(GetNode());
}

void Brick::PlayAnim() {
    if (engine::anim::Animator* animator = myAnimator_.TryGet()) {
        // A wall leaves before isPlay is touched; the last branch below gives the same vibration
        // to a wall that has no animator.
        if (brickType == EnumBrickType::WallBrick) return VibrateHandle::MediumImpact();
        animator->SetBool("isPlay", false);
        animator->SetBool("isPlay", true);
    }
    using Effects = Events::Playing::SpecialEffects;
    if (IsBomb(brickType)) {
        Effects::SpecialEffectsEvent.Emit(EnumSpecialEffects::ZoomScreen);
        VibrateHandle::Warning();
    } else if (brickType == EnumBrickType::CommonBrick) {
        Effects::SpecialEffectsEvent.Emit(EnumSpecialEffects::UpAndDownVibration);
        VibrateHandle::RigidImpact();
    } else if (brickType == EnumBrickType::WallBrick) {
        VibrateHandle::MediumImpact();
    }
}

bool Brick::Registered() const { return InGrid(x, y) && BrickBox[y][x].TryGet() == this; }

void Brick::OnDestroy() {
    Events::Playing::Brick::BrickStateEvent.Off(this, &Brick::BrickStateChange);
    const bool wasRegistered = Registered();
    // Cleared before anything else, so a neighbour's blast in the meantime cannot find this brick.
    if (wasRegistered) BrickBox[y][x] = {};
    // Going with its screen or scene (leaving the game) is no play: no
    // effects, drops, counts or win.
    const engine::Node* parent = GetNode().Parent();
    if (!(wasRegistered || blasted_) || (parent && parent->IsDestroying())) return;

    if (Running()) {
        Events::Playing::SpecialEffects::SpecialEffectsEvent.Emit(EnumSpecialEffects::SplashScreen);
        CreateBreakFX();
    }
    if (Running() && HasFallProp && propType != Prop::EnumPropType::ImpactProp &&
        propType != Prop::EnumPropType::RacketShorteningProp) {
        Events::Playing::Prop::PropCreateEvent.Emit(propType, x, y);
    }
    // A bomb caught in a blast comes through here itself, which is how explosions chain.
    if (IsBomb(brickType) && Running()) Blast();
    const bool audible = !GameStateNotice::Is(EnumGameState::Suspend) && !GameStateNotice::Is(EnumGameState::Loading);
    if (audible && brickType == EnumBrickType::CommonBrick) SoundsHandle::AudioPlay("arkanoid_game_broken");
    if (audible && IsBomb(brickType)) SoundsHandle::AudioPlay("arkanoid_game_boombroken");
    // Walls and isNoDie bricks are left out of this count. With 3 left, a bomb that takes two
    // common neighbours lowers it to 2, and their own ends bring it to 1 and then 0, which wins.
    if (Running() && brickType != EnumBrickType::WallBrick && !isNoDie) --SurplusBrickNum;
    if (SurplusBrickNum <= 0 && !GameStateNotice::Is(EnumGameState::Loading)) {
        // Set before the state change, so handlers of StarShow already find it true.
        Playing::PassLevel = true;
        GameStateNotice::SetGameState(EnumGameState::StarShow);
    }
    // Counts walls and isNoDie bricks too. Reaching 0 during Loading reports that the old field is
    // gone.
    --SurplusAllBrickNum;
    if (SurplusAllBrickNum <= 0 && GameStateNotice::Is(EnumGameState::Loading)) {
        Events::Playing::PlayingEvent.Emit(EnumPlayingEvent::BrickDestroyEnd);
    }
}

// The four bomb types share this pattern of eight cells. At yields null outside the grid, so a
// bomb at (0, 0) reaches just (1, 0), (0, 1) and (1, 1).
void Brick::Blast() {
    static constexpr std::array<std::array<int, 2>, 8> kAround = {
        {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
    for (const auto& [dx, dy] : kAround) {
        Brick* other = At(x + dx, y + dy);
        if (!other || other->brickType == EnumBrickType::WallBrick || other->isNoDie) continue;
        // The cell is cleared now so that a neighbour's own blast skips it;
        // its destruction still counts it when it runs at the end of the frame.
        other->blasted_ = true;
        BrickBox[other->y][other->x] = {};
        engine::Destroy(other->GetNode());
    }
}

void Brick::CreateBreakFX() const {
    engine::Node* box = BreakFXBox_.TryGet();
    const Data::Prefab fx = Data::GetPrefab("breakFX");
    if (!box || !fx) return;
    engine::Guard("breakFX", [&] {
        engine::Node& copy = GetNode().GetWorld().Instantiate(*fx, box);
        copy.SetName("breakFX");
        const engine::Vec3 at = GetNode().Position();
        // The shift of 0.3 is half a column step. The effect hangs under its own box and not under
        // the brick, so it outlasts the brick.
        copy.SetPosition({at.x + 0.3f, at.y, at.z});
    });
}

}  // namespace Quon::DZK
