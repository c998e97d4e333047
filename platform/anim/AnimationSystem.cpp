#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/Guard.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine::anim {

AnimationSystem& AnimationSystem::Of(World& world) {
    AnimationSystem& system = world.Service<AnimationSystem>();
    if (!system.world_) {
        system.world_ = &world;
        AnimationSystem* self = &system;
        world.AddSystem(Phase::Animation, [self, &world] { self->RunAnimation(world.GetClock().deltaTime); });
        world.AddSystem(Phase::PreRender, [self, &world] { self->RecordTrails(world.GetClock().time); });
    }
    return system;
}

template <typename T>
void AnimationSystem::Join(Members<T>& m, T* item) {
    if (std::find(m.items.begin(), m.items.end(), item) == m.items.end()) m.items.push_back(item);
}

template <typename T>
void AnimationSystem::Leave(Members<T>& m, T* item) {
    auto it = std::find(m.items.begin(), m.items.end(), item);
    if (it == m.items.end()) return;
    if (m.passes > 0) {
        *it = nullptr;
        m.holes = true;
    } else {
        m.items.erase(it);
    }
}

template <typename T, typename F>
void AnimationSystem::Run(Members<T>& m, F&& step) {
    ++m.passes;
    // Members that join during the pass start with the next one.
    const size_t count = m.items.size();
    for (size_t i = 0; i < count; ++i) {
        if (T* item = m.items[i]) step(*item);
    }
    --m.passes;
    if (m.passes == 0 && m.holes) {
        m.items.erase(std::remove(m.items.begin(), m.items.end(), nullptr), m.items.end());
        m.holes = false;
    }
}

void AnimationSystem::Add(Animator& a) { Join(animators_, &a); }
void AnimationSystem::Remove(Animator& a) { Leave(animators_, &a); }
void AnimationSystem::Add(ParticleSystem& p) { Join(particles_, &p); }
void AnimationSystem::Remove(ParticleSystem& p) { Leave(particles_, &p); }
void AnimationSystem::Add(TrailRenderer& t) { Join(trails_, &t); }
void AnimationSystem::Remove(TrailRenderer& t) { Leave(trails_, &t); }

void AnimationSystem::RunAnimation(float deltaTime) {
    Run(animators_, [deltaTime](Animator& a) { Guard("Animator", [&] { a.Step(deltaTime); }); });
    Run(particles_, [deltaTime](ParticleSystem& p) { Guard("ParticleSystem", [&] { p.Step(deltaTime); }); });
}

void AnimationSystem::RecordTrails(double now) {
    Run(trails_, [now](TrailRenderer& t) { Guard("TrailRenderer", [&] { t.Record(now); }); });
}

}  // namespace engine::anim
