#pragma once
// The board's effects: bursts, blasts, terrain breaks, glows, idle effects on
// specials, the props' effects, the reshuffle and the flights. Every effect
// is pre-made into a pool when the board starts; a pool grows by one copy of
// its first member only when all of its members are busy and never shrinks,
// so steady play makes no objects. Particle members are free once their
// particles have stopped, the others once hidden (their clips hide them).
// Each operation also counts its calls, so tests can see what played.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Node;
struct Sprite;
namespace anim {
class Animator;
class ParticleSystem;
}  // namespace anim
namespace render {
class SpriteRenderer;
}
}  // namespace engine
class eliminate_menu;

class Eliminate_EffectMgr {
public:
    static constexpr float kFlyTime = 0.8f;  // the curved flight's length
    static constexpr float kNearer = 5.0f;   // effects sit this much nearer the viewer than their position

    enum class Kind { Particle, Object };

    struct Member {
        engine::Ref<engine::Node> node;
        std::vector<engine::Ref<engine::anim::ParticleSystem>> particles;  // the node's and its children's
        engine::Ref<engine::anim::Animator> animator;
        engine::Ref<engine::anim::ParticleSystem> starAround;  // the burst's tinted child
        engine::Ref<engine::render::SpriteRenderer> sprite;     // the flying picture
        engine::Ref<engine::Node> tail;

        bool IsFree(Kind kind) const;
        void PlayParticles() const;
    };

    struct Pool {
        Pool(const char* templatePath, Kind memberKind) : path(templatePath), kind(memberKind) {}
        const char* path = "";
        Kind kind = Kind::Particle;
        engine::Ref<engine::Node> parent;
        std::vector<Member> members;
    };

    engine::Ref<eliminate_menu> MainData;
    engine::Ref<engine::Node> parentTransform;
    engine::Ref<engine::Node> eliminateNode;
    engine::Ref<engine::Node> idleNode;
    engine::Ref<engine::Node> effectNode;

    Pool eliminateEffect{"Eliminate/VFX/starExplosion_formatching", Kind::Particle};
    Pool shootingStar_H{"Eliminate/VFX/lightningBomb_H", Kind::Object};
    Pool shootingStar_V{"Eliminate/VFX/lightningBomb_V", Kind::Object};
    Pool shootingStar_crossEffect{"Eliminate/VFX/lightningBomb_Cross", Kind::Object};
    Pool shooting_Range{"Eliminate/VFX/Block/fuzeBomb", Kind::Object};
    Pool shooting_FusionRange{"Eliminate/VFX/Block/fuzeBomblv2", Kind::Object};
    Pool shooting_Color{"Eliminate/VFX/Block/colorBomb", Kind::Object};
    Member shooting_All;
    Pool iceBreakingEffect{"Eliminate/VFX/IceBreaking", Kind::Particle};
    Pool jellyBreakingEffect{"Eliminate/VFX/juicyJelly", Kind::Particle};
    Pool ropeBreaking_Left{"Eliminate/VFX/ropeBreaking_L", Kind::Particle};
    Pool ropeBreaking_Right{"Eliminate/VFX/ropeBreaking_R", Kind::Particle};
    Pool bombLeftRight{"Eliminate/VFX/lightningBomb_H", Kind::Object};
    Pool bombUpDown{"Eliminate/VFX/lightningBomb_V", Kind::Object};
    Pool bombRange{"Eliminate/VFX/Block/fuzeBomb", Kind::Object};
    Pool bombColor{"Eliminate/VFX/Block/colorBomb", Kind::Object};
    Pool glowballList{"Eliminate/VFX/Glowball", Kind::Particle};
    Member hammerEffect;
    Member nineEffect;
    Member shuffleEffect;
    Pool flyPointEffect{"Eliminate/VFX/flyTarget", Kind::Object};
    Pool flyPointSpriteEffect{"Eliminate/VFX/flyTargetSprite", Kind::Object};
    Pool flytargetLight{"Eliminate/VFX/flytargetEffect", Kind::Particle};

    static constexpr const char* kClearAll = "Eliminate/VFX/Block/screenColorBomb";
    static constexpr const char* kHammer = "Eliminate/VFX/hammerDown";
    static constexpr const char* kNine = "Eliminate/VFX/Explosion";
    static constexpr const char* kShuffle = "Eliminate/VFX/Shuffle";

    void initEffectMgr(eliminate_menu& menu) { MainData = &menu; }
    // Fills every pool under the board view `parent` (the board's start).
    void initEffect(engine::Node& parent);

    void playEliminateEffect(engine::Vec3 pos, int type);
    void playH(engine::Vec3 pos);
    void playV(engine::Vec3 pos);
    void playCross(engine::Vec3 pos);
    void playRange(engine::Vec3 pos);
    void playFusionRange(engine::Vec3 pos);
    void playColor(engine::Vec3 pos);
    void playClearAll();
    void playIce(engine::Vec3 pos);
    void playJelly(engine::Vec3 pos);
    void playRopeLeft(engine::Vec3 pos);
    void playRopeRight(engine::Vec3 pos);
    void playGlowball(engine::Vec3 pos);
    // A free hidden idle effect for a special's type (not shown); null for other types.
    engine::Node* GetIdleEffect(int type);
    void playHammer(engine::Vec3 pos);
    bool GetHammerStop() const;
    void playNine(engine::Vec3 pos);
    bool GetNineStop() const;
    void playShuffle();
    void playTargetLight(engine::Vec3 pos);
    // A point flies from start to target (world positions); call runs on landing.
    void flyTarget(engine::Vec3 start, engine::Vec3 target, std::function<void()> call);
    // A picture flies from start to target (world positions); call runs on landing.
    void flyTargetSprite(engine::Vec3 start, engine::Vec3 target, const std::shared_ptr<const engine::Sprite>& sprite,
                         std::function<void()> call, bool isHave);

    // Calls of the named operation so far ("playH", "flyTarget", ...).
    int Count(std::string_view name) const;
    // The start colour of a block burst's "star_around" for a block type.
    static engine::Color BurstColor(int type);

private:
    enum Op { kBurst, kH, kV, kCross, kRange, kFusionRange, kColor, kClearAllOp, kIce, kJelly, kRopeLeft,
              kRopeRight, kGlowball, kHammerOp, kNineOp, kShuffleOp, kTargetLight, kFly, kFlySprite, kOpCount };
    static constexpr std::array<std::string_view, kOpCount> kOpNames = {
        "playEliminateEffect", "playH", "playV", "playCross", "playRange", "playFusionRange", "playColor",
        "playClearAll", "playIce", "playJelly", "playRopeLeft", "playRopeRight", "playGlowball", "playHammer",
        "playNine", "playShuffle", "playTargetLight", "flyTarget", "flyTargetSprite"};

    Member make(const char* path, engine::Node& parent, Kind kind) const;
    Member* take(Pool& pool);
    void fill(Pool& pool, engine::Node& parent);
    void playParticle(Pool& pool, engine::Vec3 pos, Op op);
    void playObject(Pool& pool, engine::Vec3 pos, const char* state, Op op, float time, float power, float delay);
    static void place(engine::Node& node, engine::Vec3 pos);
    void shake(float time, float power, float delay) const;

    std::array<int, kOpCount> played_{};
};
