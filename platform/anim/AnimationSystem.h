#pragma once
// Per-world driver of the frame-clock components: animators and particle
// systems step in the Animation phase, trail renderers record their node's
// position in the PreRender phase (after everything has moved). Components
// join while enabled on an active node and leave when disabled or destroyed.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class World;
}

namespace engine::anim {

class Animator;
class ParticleSystem;
class TrailRenderer;

class AnimationSystem {
public:
    AnimationSystem() = default;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // The world's system (made, with its phase systems, on first use).
    static AnimationSystem& Of(World& world);

    void Add(Animator& a);
    void Remove(Animator& a);
    void Add(ParticleSystem& p);
    void Remove(ParticleSystem& p);
    // A particle system with nothing to do (not emitting, no live particles)
    // sleeps out of the pass, so an idle effect costs no frame time; it wakes
    // when it plays or emits and steps in its old place among the others.
    void Wake(ParticleSystem& p);
    void Add(TrailRenderer& t);
    void Remove(TrailRenderer& t);

    void RunAnimation(float deltaTime);
    void RecordTrails(double now);

private:
    // Members leave by being nulled, so that a pass can go on while hooks
    // run; the holes are closed after the pass.
    template <typename T>
    struct Members {
        std::vector<T*> items;
        int passes = 0;
        bool holes = false;
    };
    template <typename T>
    static void Join(Members<T>& m, T* item);
    template <typename T>
    static void Leave(Members<T>& m, T* item);
    template <typename T, typename F>
    static void Run(Members<T>& m, F&& step);

    struct ParticleMember {
        uint64_t order = 0;  // when it joined: the order the awake ones step in
        ParticleSystem* system = nullptr;
    };
    void Awaken(ParticleMember member);
    void RunParticles(float deltaTime);

    World* world_ = nullptr;
    Members<Animator> animators_;
    std::unordered_map<const ParticleSystem*, uint64_t> particleOrder_;  // every member
    std::vector<ParticleMember> particles_;                              // the awake ones, by order
    std::vector<ParticleMember> waking_;                                 // woken during a pass
    uint64_t nextParticleOrder_ = 0;
    int particlePasses_ = 0;
    bool particleHoles_ = false;
    Members<TrailRenderer> trails_;
};

}  // namespace engine::anim
