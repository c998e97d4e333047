/*
 * Simulates particles on the CPU and builds a quad for each visible one. Step first ages the
 * living particles, then walks the emission cycle, firing bursts and steady emissions with the age
 * they should have by the frame's end. BuildMesh later turns the survivors into world-space quads.
 * Enabling joins the world's AnimationSystem, and disabling or destroying leaves it. Starting a
 * cycle or emitting a particle wakes a system that has gone to sleep.
 */
#include "platform/anim/ParticleSystem.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/assets/Sprite.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/UiJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::anim {

namespace {

// Ages and cycle times are float sums of frame times: this close counts as reached.
constexpr float kEpsilon = 1e-5f;

// An empty or reversed range yields its minimum without drawing a random number.
float Pick(FloatRange r) { return r.max <= r.min ? r.min : Random::Range(r.min, r.max); }

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color LerpColor(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Accepts a single number, which sets both ends, or a pair in either order: [5, 2] reads as 2..5.
// Any other shape keeps the fallback.
FloatRange ReadRange(const nlohmann::json& fields, const char* key, FloatRange fallback) {
    auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    if (it->is_number()) return {it->get<float>(), it->get<float>()};
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number()) {
        const float a = (*it)[0].get<float>();
        const float b = (*it)[1].get<float>();
        return {std::min(a, b), std::max(a, b)};
    }
    return fallback;
}

nlohmann::json WriteRange(FloatRange r) {
    return r.min == r.max ? nlohmann::json(r.min) : nlohmann::json::array({r.min, r.max});
}

}  // namespace

// ---------------------------------------------------------------- control

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
    // The cast lets const queries such as IsStopped share this helper with the methods that change
    // the systems.
    if (!withChildren) return {const_cast<ParticleSystem*>(this)};
    return GetNode().GetComponentsInChildren<ParticleSystem>(true);
}

// A system that is already emitting is left alone, so calling Play again does not restart its
// cycle.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        // A system on a hidden node cannot run: it plays when shown, if it plays on awake.
        if (ps->IsActiveAndEnabled() && !ps->emitting_) ps->StartCycle();
    }
}

// Unless told to clear, this ends emission only and leaves the particles already out in place.
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->emitting_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

bool ParticleSystem::IsStopped(bool withChildren) const {
    for (const ParticleSystem* ps : Family(withChildren)) {
        if (ps->IsPlaying()) return false;
    }
    return true;
}

// EmitInCycle stops at the first burst past its interval, so the list must stay sorted by time.
// The stable sort keeps bursts with equal times in the order given.
void ParticleSystem::SetBursts(std::vector<ParticleBurst> bursts) {
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    bursts_ = std::move(bursts);
}

void ParticleSystem::StartCycle() {
    Wake();
    emitting_ = true;
    cycleFresh_ = true;
    time_ = 0.0f;
    // The first steady emission comes one interval into the cycle: a rate of 10 gives 0.1 seconds.
    // With no rate, infinity means it never falls due.
    nextEmission_ = rate_ > 0.0f ? 1.0f / rate_ : std::numeric_limits<float>::infinity();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne(0.0f);
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Step(float deltaTime) {
    if (!IsPlaying()) return;
    // Ageing comes before emission because new particles are created with their age within this
    // frame already applied; the other order would count that time twice.
    Age(deltaTime);
    float remaining = std::max(0.0f, deltaTime);
    // Bounded: a tiny looping cycle cannot spin within one frame.
    for (int cycles = 0; emitting_ && cycles < 64; ++cycles) {
        const float from = time_;
        const float stepEnd = from + remaining;  // this frame's end, in this cycle's time
        // With a duration of 1, a time of 0.9 and a frame of 0.3, the step end is 1.2: this cycle
        // emits up to 1.0, and the remaining 0.2 is spent in the next one if looping.
        const bool ends = stepEnd >= duration_ - kEpsilon;
        EmitInCycle(from, ends ? duration_ : stepEnd, cycleFresh_, stepEnd);
        cycleFresh_ = false;
        if (!ends) {
            time_ = stepEnd;
            return;
        }
        remaining = std::max(0.0f, stepEnd - duration_);
        if (looping_ && duration_ > 0.0f) {
            time_ = 0.0f;
            // Carrying the overshoot keeps the steady rate even across the loop: an emission due
            // at 1.05 in a 1-second cycle falls due at 0.05 in the next.
            nextEmission_ -= duration_;
            // Set before the return below, so that a burst at time 0 still fires when the new
            // cycle only gets its first time in the next frame.
            cycleFresh_ = true;
            if (remaining <= 0.0f) return;
            continue;
        }
        time_ = duration_;
        emitting_ = false;
    }
}

// Emits what falls due in (from, to] of the cycle ([from, to] at its start);
// a particle emitted at cycle time t is already stepEnd - t seconds old.
void ParticleSystem::EmitInCycle(float from, float to, bool inclusive, float stepEnd) {
    // Leaving out the interval's start keeps a burst on a frame boundary from firing in both
    // frames. Only a fresh cycle includes it, which lets bursts at time 0 fire.
    for (const ParticleBurst& b : bursts_) {
        const bool afterStart = inclusive ? b.time >= from - kEpsilon : b.time > from + kEpsilon;
        if (!afterStart) continue;
        if (b.time > to + kEpsilon) break;
        for (int i = 0; i < b.count; ++i) EmitOne(stepEnd - b.time);
    }
    if (rate_ <= 0.0f) return;
    const float interval = 1.0f / rate_;
    // Catches up on everything due in a long frame: at a rate of 10, a first frame of 0.25 emits
    // at 0.1 and 0.2, with ages of 0.15 and 0.05, and leaves 0.3 as the next.
    while (nextEmission_ <= to + kEpsilon) {
        EmitOne(stepEnd - nextEmission_);
        nextEmission_ += interval;
    }
}

// Does nothing unless the system is both asleep and registered, so it can be called on each
// emission.
void ParticleSystem::Wake() {
    if (asleep_ && inSystem_) AnimationSystem::Of(GetWorld()).Wake(*this);
}

void ParticleSystem::EmitOne(float age) {
    Wake();
    // At the limit the new particle is dropped and no older one is replaced. The emission clock
    // still advances, so no backlog forms.
    if (static_cast<int>(particles_.size()) >= maxParticles_) return;
    Particle p;
    p.lifetime = Pick(lifetime_);
    age = std::max(0.0f, age);
    // This also turns away lifetimes of zero or less, so the division by lifetime below and in Age
    // has a positive divisor.
    if (age >= p.lifetime - kEpsilon) return;  // born and gone within the frame
    // The arc is centred on the direction: an arc of 90 around a direction of 90 gives angles from
    // 45 to 135.
    const float spread = arc_ * 0.5f;
    float angle = direction_ + Random::Range(-spread, spread);
    Vec3 origin;
    // World particles take the node's position and rotation at birth and then move independently
    // of it. Local ones start around zero and meet the node's transform only when drawn.
    if (space_ == SimulationSpace::World) {
        origin = GetNode().Position();
        angle += GetNode().Rotation();
    }
    const float rad = angle * kDegToRad;
    const Vec3 dir{std::cos(rad), std::sin(rad), 0.0f};
    // The square root spreads births evenly over the disc's area; a plain random radius would
    // crowd the centre. A value of 0.25 lands at half the radius.
    const float distance = radius_ > 0.0f ? radius_ * std::sqrt(Random::Value()) : 0.0f;
    p.velocity = dir * Pick(speed_);
    p.position = origin + dir * distance + p.velocity * age;
    p.velocity.y -= gravity_ * age;
    p.age = age;
    p.startSize = Pick(size_);
    p.startColor = startColor_;
    const float t = p.age / p.lifetime;
    // The end size is a multiplier on the start size: a size of 2 with an end size of 0.5 is 1.5
    // at half its life.
    p.size = p.startSize * Lerp(1.0f, endSize_, t);
    p.color = Multiply(p.startColor, LerpColor(Color{}, endColor_, t));
    particles_.push_back(p);
}

// Size and colour are worked out afresh from the start values, so nothing compounds over frames.
// Expired particles are removed in one pass that keeps the others in order.
void ParticleSystem::Age(float deltaTime) {
    for (Particle& p : particles_) {
        p.age += deltaTime;
        p.velocity.y -= gravity_ * deltaTime;
        p.position = p.position + p.velocity * deltaTime;
        const float t = std::min(1.0f, p.age / p.lifetime);
        p.size = p.startSize * Lerp(1.0f, endSize_, t);
        p.color = Multiply(p.startColor, LerpColor(Color{}, endColor_, t));
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime - kEpsilon; }),
                     particles_.end());
}

// Maps a particle to world space at the time of the call, so local particles follow a node that
// has moved since their birth.
Vec3 ParticleSystem::WorldPositionOf(const Particle& p) const {
    if (space_ == SimulationSpace::World) return p.position;
    const Vec2 world = GetNode().TransformPoint(p.position.xy());
    return {world.x, world.y, GetNode().Position().z + p.position.z};
}

// ---------------------------------------------------------------- lifecycle

void ParticleSystem::OnEnable() {
    // Registration comes before StartCycle because Wake acts only on a registered system.
    AnimationSystem::Of(GetWorld()).Add(*this);
    inSystem_ = true;
    if (playOnAwake_) StartCycle();
}

void ParticleSystem::OnDisable() {
    LeaveSystem();
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::OnDestroy() { LeaveSystem(); }

// The flag makes a second call harmless, so being disabled and then destroyed removes the system
// only once.
void ParticleSystem::LeaveSystem() {
    if (!inSystem_) return;
    inSystem_ = false;
    AnimationSystem::Of(GetWorld()).Remove(*this);
}

void ParticleSystem::Load(const nlohmann::json& fields) {
    Renderer::Load(fields);
    using namespace ui::json;
    SetDuration(ReadFloat(fields, "duration", duration_));
    looping_ = ReadBool(fields, "looping", looping_);
    playOnAwake_ = ReadBool(fields, "playOnAwake", playOnAwake_);
    lifetime_ = ReadRange(fields, "lifetime", lifetime_);
    speed_ = ReadRange(fields, "speed", speed_);
    size_ = ReadRange(fields, "size", size_);
    startColor_ = ReadColor(fields, "color", startColor_);
    endColor_ = ReadColor(fields, "endColor", endColor_);
    endSize_ = ReadFloat(fields, "endSize", endSize_);
    gravity_ = ReadFloat(fields, "gravity", gravity_);
    SetRate(ReadFloat(fields, "rate", rate_));
    SetMaxParticles(ReadInt(fields, "maxParticles", maxParticles_));
    radius_ = std::max(0.0f, ReadFloat(fields, "radius", radius_));
    direction_ = ReadFloat(fields, "direction", direction_);
    arc_ = std::clamp(ReadFloat(fields, "arc", arc_), 0.0f, 360.0f);
    // An absent field keeps the current space, but any string other than "world" selects local.
    space_ = ReadString(fields, "space", space_ == SimulationSpace::World ? "world" : "local") == "world"
                 ? SimulationSpace::World
                 : SimulationSpace::Local;
    sprite_ = ReadString(fields, "sprite", sprite_);
    if (auto it = fields.find("bursts"); it != fields.end() && it->is_array()) {
        std::vector<ParticleBurst> bursts;
        for (const auto& b : *it) {
            if (!b.is_object()) continue;
            // Negative times and counts are raised to 0, and entries that are not objects are
            // skipped. SetBursts then puts the rest in time order.
            bursts.push_back({std::max(0.0f, ReadFloat(b, "time", 0.0f)), std::max(0, ReadInt(b, "count", 0))});
        }
        SetBursts(std::move(bursts));
    }
}

void ParticleSystem::Save(nlohmann::json& fields) const {
    Renderer::Save(fields);
    using namespace ui::json;
    fields["duration"] = duration_;
    fields["looping"] = looping_;
    fields["playOnAwake"] = playOnAwake_;
    fields["lifetime"] = WriteRange(lifetime_);
    fields["speed"] = WriteRange(speed_);
    fields["size"] = WriteRange(size_);
    fields["color"] = Write(startColor_);
    fields["endColor"] = Write(endColor_);
    fields["endSize"] = endSize_;
    fields["gravity"] = gravity_;
    fields["rate"] = rate_;
    fields["maxParticles"] = maxParticles_;
    fields["radius"] = radius_;
    fields["direction"] = direction_;
    fields["arc"] = arc_;
    fields["space"] = space_ == SimulationSpace::World ? "world" : "local";
    if (!sprite_.empty()) fields["sprite"] = sprite_;
    nlohmann::json bursts = nlohmann::json::array();
    // Bursts are written even when there are none, so loading the result clears any that were set
    // before.
    for (const ParticleBurst& b : bursts_) bursts.push_back({{"time", b.time}, {"count", b.count}});
    fields["bursts"] = std::move(bursts);
}

std::shared_ptr<const Texture> ParticleSystem::MainTexture() const {
    const auto sprite = ResolveSprite(sprite_);
    return sprite ? sprite->texture : nullptr;
}

void ParticleSystem::BuildMesh(render::Mesh& out) {
    out.Clear();
    if (particles_.empty()) return;
    const auto sprite = ResolveSprite(sprite_);
    const Vec2 uvMin = sprite ? sprite->UvMin() : Vec2{0.0f, 0.0f};
    const Vec2 uvMax = sprite ? sprite->UvMax() : Vec2{1.0f, 1.0f};
    // Local particles grow and shrink with their node; world ones keep their size.
    const float scale = space_ == SimulationSpace::Local ? std::fabs(GetNode().LossyScale().x) : 1.0f;
    for (const Particle& p : particles_) {
        const Color color = Tinted(p.color);
        // Invisible particles add no quad but stay in the simulation, since they may grow or fade
        // in later.
        if (color.a <= 0.0f || p.size <= 0.0f) continue;
        const Vec2 centre = WorldPositionOf(p).xy();
        // The size is the full side of the quad, hence the half. Quads stay square and aligned to
        // the axes: the node's x scale serves both sides, and its rotation moves only the centres.
        const float half = p.size * scale * 0.5f;
        out.AddQuad({centre.x - half, centre.y - half}, {centre.x + half, centre.y + half}, color, uvMin, uvMax);
    }
}

}  // namespace engine::anim
