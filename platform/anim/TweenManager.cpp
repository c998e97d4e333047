/*
 * Owns a world's tween states and moves them on once per frame. Create puts a state in the active
 * list, Update advances it until it completes or loses its target, and Compact then recycles it,
 * into the pool if there is room. Callbacks can create and kill tweens in the middle of a pass, so
 * passes mark states as killed and leave removal to Compact, which waits until no pass is running.
 */
#include "platform/anim/TweenManager.h"

#include "platform/anim/TweenState.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine::anim {

namespace {

// Keeps the manager marked busy for a scope, so that no state is recycled
// while a callback runs inside it.
class BusyScope {
public:
    // A depth rather than a flag, because a callback in one pass may start another; the inner
    // scope's end must not look like the end of both.
    explicit BusyScope(int& depth) : depth_(depth) { ++depth_; }
    ~BusyScope() { --depth_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& depth_;
};

}  // namespace

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Of(World& world) {
    TweenManager& manager = world.Service<TweenManager>();
    // An unset world marks the first request, so the update system is added once per manager. The
    // lambda keeps the manager's address, which must stay valid while the world runs it.
    if (!manager.world_) {
        manager.world_ = &world;
        TweenManager* self = &manager;
        world.AddSystem(Phase::Tweens, [self, &world] {
            const Clock& clock = world.GetClock();
            self->Update(clock.deltaTime, clock.unscaledDeltaTime);
        });
    }
    return manager;
}

std::shared_ptr<detail::TweenState> TweenManager::Create() {
    std::shared_ptr<detail::TweenState> state;
    if (!pool_.empty()) {
        state = std::move(pool_.back());
        pool_.pop_back();
    } else {
        state = std::make_shared<detail::TweenState>();
    }
    state->owner = this;
    // Update skips a state during the frame stamped here. One made in frame 10 first advances in
    // frame 11, so it is not charged for time before it existed.
    state->createdFrame = world_ ? world_->GetClock().frameCount : 0;
    active_.push_back(state);
    return state;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    const int64_t frame = world_ ? world_->GetClock().frameCount : 0;
    {
        BusyScope busy(busy_);
        // Tweens made by callbacks in this pass are appended and wait for the next frame.
        const size_t count = active_.size();
        for (size_t i = 0; i < count; ++i) {
            // Refers to the state, not the list slot: a callback may append and reallocate the
            // vector, while the state stays put until Compact.
            detail::TweenState& s = *active_[i];
            if (s.killed || s.nested || s.createdFrame == frame) continue;
            if (detail::TargetLost(s)) {
                s.killed = true;
                continue;
            }
            s.elapsed += s.unscaled ? unscaledDeltaTime : deltaTime;
            // Passes the total time since the start, not this frame's step.
            detail::AdvanceTo(s, s.elapsed);
            if (s.complete) s.killed = true;
        }
    }
    // Must come after the scope closes, or the busy count would stop it. Within an outer pass it
    // returns early and the outer one cleans up.
    Compact();
}

// Visits the states present at the start, so tweens created by completion callbacks survive.
// States already killed are not counted.
template <typename Match>
int TweenManager::KillWhere(Match match, bool complete) {
    int killed = 0;
    {
        BusyScope busy(busy_);
        const size_t count = active_.size();
        for (size_t i = 0; i < count; ++i) {
            detail::TweenState& s = *active_[i];
            if (s.killed || s.nested || !match(s)) continue;
            if (complete && !detail::TargetLost(s)) detail::Finish(s);
            s.killed = true;
            ++killed;
        }
    }
    Compact();
    return killed;
}

void TweenManager::Kill(detail::TweenState& state, bool complete) {
    if (state.killed) return;
    {
        BusyScope busy(busy_);
        // A nested tween is marked without being finished, even when complete is set.
        if (complete && !state.nested && !detail::TargetLost(state)) detail::Finish(state);
        state.killed = true;
    }
    Compact();
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return KillWhere([id](const detail::TweenState& s) { return s.id == id; }, complete);
}

int TweenManager::KillByTarget(const Object& target, bool complete) {
    return KillWhere([&target](const detail::TweenState& s) { return s.hasTarget && s.target == &target; },
                     complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const detail::TweenState&) { return true; }, complete);
}

void TweenManager::SetCapacity(int tweens, int sequences) {
    // Also the limit Compact uses when refilling the pool. With 200 and 50, 30 active states and
    // an empty pool, 220 spares are made.
    capacity_ = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    active_.reserve(capacity_);
    while (pool_.size() + active_.size() < capacity_) pool_.push_back(std::make_shared<detail::TweenState>());
}

void TweenManager::ClearPools() { pool_.clear(); }

size_t TweenManager::ActiveCount() const {
    return static_cast<size_t>(std::count_if(active_.begin(), active_.end(), [](const auto& s) {
        // Killed and nested states can stay listed until the next compaction, so the list size
        // would be too high.
        return !s->killed && !s->nested;
    }));
}

// Closes gaps in place and keeps the order. For a live, a killed and a live state, the third moves
// to slot 1 and the list shrinks to two.
void TweenManager::Compact() {
    if (busy_ > 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        std::shared_ptr<detail::TweenState>& s = active_[i];
        if (s->nested) continue;  // its sequence owns it now
        if (s->killed) {
            s->Recycle();
            if (pool_.size() < capacity_) pool_.push_back(std::move(s));
            continue;
        }
        if (kept != i) active_[kept] = std::move(s);
        ++kept;
    }
    active_.resize(kept);
}

}  // namespace engine::anim
