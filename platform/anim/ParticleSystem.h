#pragma once
// Simple sprite particles (registered "ParticleSystem"). A play runs one
// emission cycle of `duration` seconds (or cycles for ever when looping):
// bursts at set times and a steady rate. Each particle lives its lifetime,
// moving at its start speed (plus gravity) and fading its colour and size
// towards the end multipliers. Each particle draws as a square of its size
// (the sprite, or plain colour), times the renderer's colour.
//
// A system is stopped once it no longer emits and its last particle has
// died, so "has it stopped" is exact on the virtual clock: a burst at 0 with
// a 0.5 s lifetime stops the system 0.5 s after Play. Particle ages count
// from their exact emission time within the frame. Play, Stop and the
// stopped test include the systems on child nodes unless told otherwise
// (an effect's parts are usually children).
//
// Deactivating the node clears the particles; showing it again plays it
// when playOnAwake is set. Steps in the Animation phase on the scaled clock;
// random values come from the engine's shared generator.
//
// Template fields (all optional): "duration" 1, "looping" false,
// "playOnAwake" true, "lifetime" 1 or [min, max], "speed" 0 or [min, max],
// "size" 10 or [min, max], "color" [r, g, b, a] or "#rrggbb[aa]",
// "endColor" (multiplier at the end of life, default white), "endSize"
// (multiplier, default 1), "gravity" 0 (units per second squared, down),
// "rate" 10 (particles per second), "bursts" [{"time": 0, "count": 20}],
// "maxParticles" 100, "radius" 0 (emitted within this circle), "direction"
// 90 and "arc" 360 (degrees: emission directions), "space" "local" or
// "world", "sprite" (sprite reference), the renderer fields "sortingLayer" and
// "sortingOrder" (Renderer.h).

#include "platform/render/Renderer.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine::anim {

struct Particle {
    Vec3 position;  // in the node's space, or the world's for world simulation
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;
    Color startColor;
    Color color;
};

struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

// A value picked between two bounds for each particle.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public render::Renderer {
public:
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Neither emitting nor any particle alive (here and, by default, below).
    bool IsStopped(bool withChildren = true) const;
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    // Emits particles now, outside the cycle.
    void Emit(int count);

    // ---- settings
    float Duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds < 0.0f ? 0.0f : seconds; }
    bool Looping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    FloatRange Lifetime() const { return lifetime_; }
    void SetLifetime(FloatRange seconds) { lifetime_ = seconds; }
    FloatRange StartSpeed() const { return speed_; }
    void SetStartSpeed(FloatRange speed) { speed_ = speed; }
    FloatRange StartSize() const { return size_; }
    void SetStartSize(FloatRange size) { size_ = size; }
    Color StartColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    float Rate() const { return rate_; }
    void SetRate(float perSecond) { rate_ = perSecond < 0.0f ? 0.0f : perSecond; }
    const std::vector<ParticleBurst>& Bursts() const { return bursts_; }
    void SetBursts(std::vector<ParticleBurst> bursts);
    int MaxParticles() const { return maxParticles_; }
    void SetMaxParticles(int n) { maxParticles_ = n < 0 ? 0 : n; }
    SimulationSpace Space() const { return space_; }
    void SetSpace(SimulationSpace space) { space_ = space; }

    // ---- for the renderer
    const std::vector<Particle>& Particles() const { return particles_; }
    size_t ParticleCount() const { return particles_.size(); }
    Vec3 WorldPositionOf(const Particle& p) const;
    const std::string& SpriteReference() const { return sprite_; }
    // Seconds into the current emission cycle.
    float Time() const { return time_; }

    // One step of `deltaTime` seconds (the animation system calls it).
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;
    void BuildMesh(render::Mesh& out) override;
    std::shared_ptr<const Texture> MainTexture() const override;

private:
    std::vector<ParticleSystem*> Family(bool withChildren) const;
    void StartCycle();
    void Wake();
    void EmitOne(float age);
    void EmitInCycle(float from, float to, bool inclusive, float cycleEnd);
    void Age(float deltaTime);
    void LeaveSystem();

    // settings
    float duration_ = 1.0f;
    bool looping_ = false;
    bool playOnAwake_ = true;
    FloatRange lifetime_{1.0f, 1.0f};
    FloatRange speed_{0.0f, 0.0f};
    FloatRange size_{10.0f, 10.0f};
    Color startColor_;
    Color endColor_;  // multiplier at the end of life
    float endSize_ = 1.0f;
    float gravity_ = 0.0f;
    float rate_ = 10.0f;
    std::vector<ParticleBurst> bursts_;
    int maxParticles_ = 100;
    float radius_ = 0.0f;
    float direction_ = 90.0f;
    float arc_ = 360.0f;
    SimulationSpace space_ = SimulationSpace::Local;
    std::string sprite_;

    // state
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool cycleFresh_ = false;  // bursts at the cycle's start have not fired yet
    float time_ = 0.0f;
    float nextEmission_ = 0.0f;  // cycle time of the next rate emission
    bool inSystem_ = false;
    bool asleep_ = false;  // out of the animation pass until it plays or emits
    friend class AnimationSystem;
};

}  // namespace engine::anim
