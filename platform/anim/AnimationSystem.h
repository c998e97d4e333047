#pragma once
// Per-world driver of the frame-clock components: animators and particle
// systems step in the Animation phase, trail renderers record their node's
// position in the PreRender phase (after everything has moved). Components
// join while enabled on an active node and leave when disabled or destroyed.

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

    World* world_ = nullptr;
    Members<Animator> animators_;
    Members<ParticleSystem> particles_;
    Members<TrailRenderer> trails_;
};

}  // namespace engine::anim
