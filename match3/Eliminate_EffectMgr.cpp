/*
 * Shows the board's effects with pooled nodes that are reused instead of created for each play.
 * initEffect builds the pools; a play method then counts the request, takes a free member, places
 * it and starts it. No member is handed back by hand: it is free again when its particles stop or,
 * for the object kind, when its node is hidden. If a template is missing, the effect is not drawn,
 * but counting, shaking and the callbacks of flights still work as long as the board is set.
 */
#include "match3/Eliminate_EffectMgr.h"

#include "foundation/AnimationMgr.h"
#include "foundation/ResMgr.h"
#include "match3/Animation_Complete.h"
#include "match3/Eliminate_Timing.h"
#include "match3/eliminate_menu.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Starting sizes, not limits: take() adds a member when all are busy.
constexpr int kBursts = 64;
constexpr int kRounds = 5;
constexpr const char* kEffectNode = "effectNode";
constexpr const char* kIdleNode = "idleNode";

engine::Node* ChildOf(engine::Node& parent, const char* name) {
    engine::Node* child = parent.Find(name);
    // A missing child is only logged here; the caller has to handle the null.
    if (!child) engine::Log::Errorf("board view has no child \"{}\"", name);
    return child;
}

}  // namespace

// ---------------------------------------------------------------- members

bool Eliminate_EffectMgr::Member::IsFree(Kind kind) const {
    const engine::Node* n = node.TryGet();
    // A destroyed node is not free, so take() passes over it.
    if (!n) return false;
    if (kind == Kind::Object) return !n->ActiveSelf();
    for (const auto& ref : particles) {
        // One system still playing keeps the whole member busy; a member without particle systems
        // is always free.
        if (const engine::anim::ParticleSystem* ps = ref.TryGet(); ps && ps->IsPlaying()) return false;
    }
    return true;
}

void Eliminate_EffectMgr::Member::PlayParticles() const {
    for (const auto& ref : particles) {
        if (engine::anim::ParticleSystem* ps = ref.TryGet()) {
            // Clearing first removes what is left of the last play. The list already holds the
            // systems of the child nodes, so each is stopped and started by itself.
            ps->Stop(false, engine::anim::StopBehavior::StopEmittingAndClear);
            ps->Play(false);
        }
    }
}

namespace {

// The parts of a live effect node a pool reaches each play, found once.
Eliminate_EffectMgr::Member Adopt(engine::Node& node, Eliminate_EffectMgr::Kind kind) {
    Eliminate_EffectMgr::Member member;
    member.node = &node;
    for (auto* ps : node.GetComponentsInChildren<engine::anim::ParticleSystem>(true)) member.particles.emplace_back(ps);
    member.animator = node.GetComponent<engine::anim::Animator>();
    if (engine::Node* star = node.Find("star_around")) member.starAround = star->GetComponent<engine::anim::ParticleSystem>();
    member.sprite = node.GetComponent<engine::render::SpriteRenderer>();
    member.tail = node.Find("tail");
    if (kind == Eliminate_EffectMgr::Kind::Object) {
        // Its clips end by hiding it, which frees it for the pool.
        if (!node.GetComponent<Animation_Complete>()) node.AddComponent<Animation_Complete>();
        // Hidden means free for this kind, so a new member can be taken at once.
        node.SetActive(false);
    } else {
        for (const auto& ref : member.particles) {
            // Particle members stay active and are free once stopped; this also silences a copy
            // made from a member in mid-play.
            if (auto* ps = ref.TryGet()) ps->Stop(false, engine::anim::StopBehavior::StopEmittingAndClear);
        }
    }
    return member;
}

}  // namespace

Eliminate_EffectMgr::Member Eliminate_EffectMgr::make(const char* path, engine::Node& parent, Kind kind) const {
    const ResMgr::Prefab prefab = ResMgr::GetPrefab(path);
    if (!prefab) {
        engine::Log::Errorf("missing effect template {}", path);
        // The empty member has no node; fill() leaves it out of the pool, and the single effects
        // check for it.
        return {};
    }
    return Adopt(parent.GetWorld().Instantiate(*prefab, &parent), kind);
}

void Eliminate_EffectMgr::fill(Pool& pool, engine::Node& parent) {
    // Kept even if the template is missing, since take() needs it to place copies.
    pool.parent = &parent;
    Member member = make(pool.path, parent, pool.kind);
    if (member.node) pool.members.push_back(std::move(member));
}

// Returns the first free member, or a new copy of the first one when all are busy. The result is
// null if the pool was never filled or its first node is gone. Callers use the pointer at once and
// keep only refs to the node.
Eliminate_EffectMgr::Member* Eliminate_EffectMgr::take(Pool& pool) {
    for (Member& member : pool.members) {
        if (member.IsFree(pool.kind)) return &member;
    }
    engine::Node* parent = pool.parent.TryGet();
    engine::Node* first = pool.members.empty() ? nullptr : pool.members.front().node.TryGet();
    if (!parent || !first) return nullptr;
    pool.members.push_back(Adopt(parent->GetWorld().Clone(*first, parent), pool.kind));
    return &pool.members.back();
}

// ---------------------------------------------------------------- set-up

void Eliminate_EffectMgr::initEffect(engine::Node& parent) {
    if (eliminateNode) return;  // filled once for the board's life
    engine::World& world = parent.GetWorld();
    engine::Node* own = parent.Find(kEffectNode);
    // An effect node found anywhere in the world comes before the board's own child of that name.
    // Bursts, breaking effects and flights go under it; blasts stay under the board's own node.
    engine::Node* found = world.Find(kEffectNode);
    engine::Node* top = found ? found : own;
    engine::Node* idle = ChildOf(parent, kIdleNode);
    // Nothing has been stored yet at this point, so a failed set-up can be tried again later.
    if (!top || !own || !idle) return;
    parentTransform = top;
    eliminateNode = &parent;
    idleNode = idle;
    effectNode = own;

    for (int i = 0; i < kBursts; ++i) fill(eliminateEffect, *top);
    // Each round adds one member to each pool: 5 rounds over 6 pools make 30 nodes.
    for (int i = 0; i < kRounds; ++i) {
        for (Pool* pool : {&shootingStar_H, &shootingStar_V, &shootingStar_crossEffect, &shooting_Range,
                           &shooting_FusionRange, &shooting_Color})
            fill(*pool, *own);
    }
    // A single node instead of a pool, as it covers the board as a whole. Its place is set once
    // here, and playClearAll takes no position.
    shooting_All = make(kClearAll, *own, Kind::Object);
    if (engine::Node* all = shooting_All.node.TryGet()) {
        const engine::Node* board = own->Parent();
        all->SetPosition(board ? board->Position() : parent.Position());
    }
    // Idle effects hang under the idle node; GetIdleEffect hands them out.
    for (int i = 0; i < kRounds; ++i) {
        for (Pool* pool : {&bombLeftRight, &bombUpDown, &bombRange, &bombColor}) fill(*pool, *idle);
    }
    for (int i = 0; i < kRounds; ++i) {
        for (Pool* pool : {&iceBreakingEffect, &jellyBreakingEffect, &ropeBreaking_Left, &ropeBreaking_Right})
            fill(*pool, *top);
    }
    nineEffect = make(kNine, *top, Kind::Particle);
    hammerEffect = make(kHammer, *top, Kind::Particle);
    shuffleEffect = make(kShuffle, *own, Kind::Object);
    for (int i = 0; i < kRounds; ++i) {
        for (Pool* pool : {&flyPointEffect, &flyPointSpriteEffect, &flytargetLight}) fill(*pool, *top);
    }
    for (int i = 0; i < kRounds; ++i) fill(glowballList, *top);
}

// ---------------------------------------------------------------- playing

void Eliminate_EffectMgr::place(engine::Node& node, engine::Vec3 pos) { node.SetPosition({pos.x, pos.y, pos.z - kNearer}); }

void Eliminate_EffectMgr::shake(float time, float power, float delay) const {
    if (engine::Node* board = eliminateNode.TryGet()) AnimationMgr::CanvasShake(board, time, power, delay);
}

void Eliminate_EffectMgr::playParticle(Pool& pool, engine::Vec3 pos, Op op) {
    // Counted before a member is sought, so Count() reports requests, including those that could
    // not be shown.
    ++played_[op];
    Member* member = take(pool);
    if (!member) return;
    place(*member->node, pos);
    member->PlayParticles();
}

void Eliminate_EffectMgr::playObject(Pool& pool, engine::Vec3 pos, const char* state, Op op, float time, float power,
                                     float delay) {
    ++played_[op];
    // The shake does not depend on a free member; a time of 0 means no shake.
    if (time > 0.0f) shake(time, power, delay);
    Member* member = take(pool);
    if (!member) return;
    // Showing the node also marks it busy. It is freed when the clip's end event calls
    // animationComplete, so a clip without that event would keep the member for good.
    member->node->SetActive(true);
    place(*member->node, pos);
    if (engine::anim::Animator* animator = member->animator.TryGet()) animator->Play(state);
}

engine::Color Eliminate_EffectMgr::BurstColor(int type) {
    // Turns 0 to 255 into 0 to 1: for 2001, the blue part is 101 / 255, about 0.4. Types outside
    // the five colours burst in white.
    auto rgb = [](int r, int g, int b) { return engine::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; };
    switch (type) {
    case 2001: return rgb(10, 38, 101);
    case 2002: return rgb(22, 229, 0);
    case 2003: return rgb(176, 35, 0);
    case 2004: return rgb(196, 0, 255);
    case 2005: return rgb(253, 6, 6);
    default: return rgb(255, 255, 255);
    }
}

void Eliminate_EffectMgr::playEliminateEffect(engine::Vec3 pos, int type) {
    ++played_[kBurst];
    Member* member = take(eliminateEffect);
    if (!member) return;
    // The colour is set before the restart because a start colour applies only to particles
    // emitted afterwards.
    if (engine::anim::ParticleSystem* star = member->starAround.TryGet()) star->SetStartColor(BurstColor(type));
    place(*member->node, pos);
    member->PlayParticles();
}

void Eliminate_EffectMgr::playH(engine::Vec3 pos) {
    // The last three values are the shake's time, strength and delay; here it starts at once.
    playObject(shootingStar_H, pos, "lightningBomb_shoting", kH, 0.5f, 10.0f, 0.0f);
}

void Eliminate_EffectMgr::playV(engine::Vec3 pos) {
    playObject(shootingStar_V, pos, "lightningBomb_shoting", kV, 0.5f, 10.0f, 0.0f);
}

void Eliminate_EffectMgr::playCross(engine::Vec3 pos) {
    // The shake waits 0.4 so that it does not start together with the animation.
    playObject(shootingStar_crossEffect, pos, "lightningBomb_crossShoting", kCross, 0.5f, 20.0f, 0.4f);
}

void Eliminate_EffectMgr::playRange(engine::Vec3 pos) {
    playObject(shooting_Range, pos, "fuzeBomb_explosion", kRange, 0.5f, 25.0f, 0.3f);
}

void Eliminate_EffectMgr::playFusionRange(engine::Vec3 pos) {
    playObject(shooting_FusionRange, pos, "fuzeBomb_LV2_explosion", kFusionRange, 0.5f, 30.0f, 0.3f);
}

void Eliminate_EffectMgr::playColor(engine::Vec3 pos) {
    playObject(shooting_Color, pos, "colorBomb_explore", kColor, 1.2f, 20.0f, 1.0f);
}

void Eliminate_EffectMgr::playClearAll() {
    ++played_[kClearAllOp];
    shake(1.2f, 20.0f, 1.4f);
    engine::Node* node = shooting_All.node.TryGet();
    // A sweep already on screen is not restarted, though the call has been counted and has shaken
    // the board.
    if (!node || node->ActiveSelf()) return;
    node->SetActive(true);
    if (engine::anim::Animator* animator = shooting_All.animator.TryGet()) animator->Play("explorsion");
}

void Eliminate_EffectMgr::playIce(engine::Vec3 pos) {
    // playParticle does not shake, so the breaking effects do it here, with the same short, weak
    // shake for ice, jelly and ropes.
    shake(0.2f, 4.0f, 0.0f);
    playParticle(iceBreakingEffect, pos, kIce);
}

void Eliminate_EffectMgr::playJelly(engine::Vec3 pos) {
    shake(0.2f, 4.0f, 0.0f);
    playParticle(jellyBreakingEffect, pos, kJelly);
}

void Eliminate_EffectMgr::playRopeLeft(engine::Vec3 pos) {
    shake(0.2f, 4.0f, 0.0f);
    playParticle(ropeBreaking_Left, pos, kRopeLeft);
}

void Eliminate_EffectMgr::playRopeRight(engine::Vec3 pos) {
    shake(0.2f, 4.0f, 0.0f);
    playParticle(ropeBreaking_Right, pos, kRopeRight);
}

void Eliminate_EffectMgr::playGlowball(engine::Vec3 pos) { playParticle(glowballList, pos, kGlowball); }

void Eliminate_EffectMgr::playTargetLight(engine::Vec3 pos) { playParticle(flytargetLight, pos, kTargetLight); }

// Gives the idle effect of a special, 2006 to 2009, and null for other types. Taking a member does
// not mark it busy: the caller must start it before asking again, or the same node may come back.
engine::Node* Eliminate_EffectMgr::GetIdleEffect(int type) {
    Pool* pool = type == 2006   ? &bombLeftRight
                 : type == 2007 ? &bombUpDown
                 : type == 2008 ? &bombRange
                 : type == 2009 ? &bombColor
                                : nullptr;
    if (!pool) return nullptr;
    Member* member = take(*pool);
    return member ? member->node.TryGet() : nullptr;
}

void Eliminate_EffectMgr::playHammer(engine::Vec3 pos) {
    ++played_[kHammerOp];
    shake(0.2f, 6.0f, 0.4f);
    // There is only one hammer, so a second call moves it and starts it afresh.
    if (engine::Node* node = hammerEffect.node.TryGet()) {
        place(*node, pos);
        hammerEffect.PlayParticles();
    }
}

// A missing node counts as stopped. IsFree alone would say false for it, and anyone waiting for
// the end would wait forever.
bool Eliminate_EffectMgr::GetHammerStop() const { return hammerEffect.IsFree(Kind::Particle) || !hammerEffect.node; }

void Eliminate_EffectMgr::playNine(engine::Vec3 pos) {
    ++played_[kNineOp];
    shake(0.2f, 6.0f, 1.0f);
    if (engine::Node* node = nineEffect.node.TryGet()) {
        place(*node, pos);
        nineEffect.PlayParticles();
    }
}

// As with the hammer, a missing node counts as stopped.
bool Eliminate_EffectMgr::GetNineStop() const { return nineEffect.IsFree(Kind::Particle) || !nineEffect.node; }

void Eliminate_EffectMgr::playShuffle() {
    ++played_[kShuffleOp];
    engine::Node* node = shuffleEffect.node.TryGet();
    // A shuffle that is still showing goes on undisturbed.
    if (!node || node->ActiveSelf()) return;
    node->SetActive(true);
    // The position is local, so the effect sits at the centre of the effect node, slightly nearer
    // to the viewer.
    node->SetLocalPosition({0.0f, 0.0f, -kNearer});
    if (engine::anim::Animator* animator = shuffleEffect.animator.TryGet()) animator->Play("Shuffle");
}

// ---------------------------------------------------------------- flights

void Eliminate_EffectMgr::flyTarget(engine::Vec3 start, engine::Vec3 target, std::function<void()> call) {
    ++played_[kFly];
    Member* member = take(flyPointEffect);
    if (!member) {
        // No effects to show: the landing still comes after the flight's time.
        if (call && MainData) Eliminate_Timing::After(MainData->GetNode(), kFlyTime, std::move(call));
        return;
    }
    engine::Node& node = *member->node;
    // Placed before the flight begins, since its starting point is read back from the node.
    place(node, start);
    node.SetActive(true);
    const engine::Ref<engine::Node> point(&node);
    // The flight may outlast the board, so the callback holds refs and checks them on landing.
    const engine::Ref<eliminate_menu> menu = MainData;
    AnimationMgr::Attract(node, node.Position(), target, [point, menu, target, call = std::move(call)] {
        // The caller's callback runs first; then the point is hidden and the light plays where it
        // landed.
        if (call) call();
        if (engine::Node* n = point.TryGet()) n->SetActive(false);
        if (eliminate_menu* board = menu.TryGet()) board->EffectMgr->playTargetLight(target);
    });
}

void Eliminate_EffectMgr::flyTargetSprite(engine::Vec3 start, engine::Vec3 target,
                                          const std::shared_ptr<const engine::Sprite>& sprite,
                                          std::function<void()> call, bool isHave) {
    ++played_[kFlySprite];
    Member* member = take(flyPointSpriteEffect);
    if (!member) {
        // With no picture to fly, the callback is delayed by the flight's time, so that the
        // caller's sequence keeps its pace. Without MainData there is nothing to time it on, and
        // it is not called.
        if (call && MainData) Eliminate_Timing::After(MainData->GetNode(), kFlyTime, std::move(call));
        return;
    }
    engine::Node& node = *member->node;
    place(node, start);
    node.SetActive(true);
    // Tail and sprite are set on each flight, because a reused node still carries those of the
    // last one.
    if (engine::Node* tail = member->tail.TryGet()) tail->SetActive(isHave);
    if (engine::render::SpriteRenderer* renderer = member->sprite.TryGet()) renderer->SetSprite(sprite);
    const engine::Ref<engine::Node> picture(&node);
    // Ends like flyTarget, but without a light at the target.
    AnimationMgr::Attract(node, node.Position(), target, [picture, call = std::move(call)] {
        if (call) call();
        if (engine::Node* n = picture.TryGet()) n->SetActive(false);
    });
}

int Eliminate_EffectMgr::Count(std::string_view name) const {
    for (size_t i = 0; i < kOpNames.size(); ++i) {
        // The names are matched to the counters by index, so kOpNames must keep the order of Op.
        // An unknown name gives 0, just like an effect that was never asked for.
        if (kOpNames[i] == name) return played_[i];
    }
    return 0;
}
