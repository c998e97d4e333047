/*
 * Keeps the members in lists that may change while a pass walks them: a member that leaves is
 * nulled, and the hole is closed once no pass runs. Animators and trails share the Join, Leave and
 * Run scheme. Particle systems have their own, because they also fall asleep and must come back in
 * their old order. Animators step before particle systems, so an effect woken by an animation
 * event still steps in the same frame.
 */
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
    // A set world_ marks the phase systems as added, so later calls do not add them twice.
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
    // Erasing during a pass would shift the later members down: with the walk at index 2, removing
    // index 1 moves item 3 to 2, and the walk would skip it.
    if (m.passes > 0) {
        *it = nullptr;
        m.holes = true;
    } else {
        m.items.erase(it);
    }
}

template <typename T, typename F>
void AnimationSystem::Run(Members<T>& m, F&& step) {
    // A counter and not a flag, so that a nested pass does not close holes while an outer one is
    // still walking.
    ++m.passes;
    // Members that join during the pass start with the next one.
    const size_t count = m.items.size();
    // Reads the list by index each time, since a member joining during the step can make the
    // vector reallocate.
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
void AnimationSystem::Add(ParticleSystem& p) {
    // A second Add of the same system finds its entry and changes nothing; the number is used up
    // only when the entry is new.
    if (!particleOrder_.emplace(&p, nextParticleOrder_).second) return;
    p.asleep_ = false;
    Awaken({nextParticleOrder_++, &p});
}

void AnimationSystem::Remove(ParticleSystem& p) {
    if (particleOrder_.erase(&p) == 0) return;
    p.asleep_ = false;
    // A system woken during a pass waits in waking_, so it must be taken out there too, or its
    // pointer would be put back into the list after it has left. A sleeping one is in neither
    // list.
    std::erase_if(waking_, [&p](const ParticleMember& m) { return m.system == &p; });
    auto it = std::find_if(particles_.begin(), particles_.end(), [&p](const ParticleMember& m) { return m.system == &p; });
    if (it == particles_.end()) return;
    if (particlePasses_ > 0) {
        it->system = nullptr;
        particleHoles_ = true;
    } else {
        particles_.erase(it);
    }
}

void AnimationSystem::Wake(ParticleSystem& p) {
    if (!p.asleep_) return;
    auto it = particleOrder_.find(&p);
    if (it == particleOrder_.end()) return;
    p.asleep_ = false;
    Awaken({it->second, &p});
}

void AnimationSystem::Awaken(ParticleMember member) {
    // The pass walks by index: who wakes during it joins after it.
    if (particlePasses_ > 0) {
        waking_.push_back(member);
        return;
    }
    // Inserts by joining number: with 0 and 2 awake, waking 1 puts it between them.
    auto at = std::lower_bound(particles_.begin(), particles_.end(), member.order,
                               [](const ParticleMember& m, uint64_t order) { return m.order < order; });
    particles_.insert(at, member);
}

void AnimationSystem::RunParticles(float deltaTime) {
    ++particlePasses_;
    const size_t count = particles_.size();
    for (size_t i = 0; i < count; ++i) {
        ParticleSystem* p = particles_[i].system;
        if (!p) continue;
        Guard("ParticleSystem", [&] { p->Step(deltaTime); });
        // The step may have removed the system, which nulls its slot, so the slot is tested before
        // the pointer is used again.
        if (particles_[i].system && !p->IsPlaying()) {
            p->asleep_ = true;
            particles_[i].system = nullptr;
            particleHoles_ = true;
        }
    }
    --particlePasses_;
    if (particlePasses_ > 0) return;
    if (particleHoles_) {
        std::erase_if(particles_, [](const ParticleMember& m) { return m.system == nullptr; });
        particleHoles_ = false;
    }
    // Taken over after the holes are closed and with no pass running, so that Awaken now inserts
    // in order. These systems step from the next pass on.
    std::vector<ParticleMember> woken;
    woken.swap(waking_);
    for (const ParticleMember& m : woken) Awaken(m);
}
void AnimationSystem::Add(TrailRenderer& t) { Join(trails_, &t); }
void AnimationSystem::Remove(TrailRenderer& t) { Leave(trails_, &t); }

void AnimationSystem::RunAnimation(float deltaTime) {
    Run(animators_, [deltaTime](Animator& a) { Guard("Animator", [&] { a.Step(deltaTime); }); });
    RunParticles(deltaTime);
}

void AnimationSystem::RecordTrails(double now) {
    Run(trails_, [now](TrailRenderer& t) { Guard("TrailRenderer", [&] { t.Record(now); }); });
}

}  // namespace engine::anim
