#pragma once
// The tweens of one world: created through the Tween and Sequence factories,
// advanced once a frame in the Tweens phase, killed by id, by target or all.
// Ended tweens go back to a pool that keeps up to the capacity's worth of
// them for reuse; the capacity is a reserve, not a limit.

#include "platform/anim/Tween.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace engine::anim {

class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The world's manager (made, with its Tweens-phase system, on first use).
    static TweenManager& Of(World& world);

    // A new top-level tween that starts at this moment of the clock.
    std::shared_ptr<detail::TweenState> Create();

    // One frame: scaled and unscaled seconds.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Ends one tween (a handle's Kill).
    void Kill(detail::TweenState& state, bool complete);
    int KillById(std::string_view id, bool complete = false);
    int KillByTarget(const Object& target, bool complete = false);
    int KillAll(bool complete = false);

    // Reserves room for this many tweens and sequences and keeps that many
    // ended ones for reuse.
    void SetCapacity(int tweens, int sequences);
    // Drops the ended tweens kept for reuse.
    void ClearPools();

    // Top-level tweens and sequences still running.
    size_t ActiveCount() const;
    size_t PooledCount() const { return pool_.size(); }

private:
    template <typename Match>
    int KillWhere(Match match, bool complete);
    void Compact();

    World* world_ = nullptr;
    std::vector<std::shared_ptr<detail::TweenState>> active_;
    std::vector<std::shared_ptr<detail::TweenState>> pool_;
    size_t capacity_ = 250;
    int busy_ = 0;  // > 0 while tweens run: ended ones are recycled afterwards
};

}  // namespace engine::anim
