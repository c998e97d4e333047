#pragma once
// Tweens: a node property, a colour (UI or world renderer), a UI size, or any float moves from where
// it is when the tween starts to a target over a duration, on the world's
// clock (scaled time, or unscaled when asked). Sequences place tweens,
// intervals and callbacks on one timeline.
//
//   anim::Tween::Scale(panel, 1.1f, 0.2f).SetEase(anim::Ease::Linear);
//   anim::Sequence::Create()
//       .Append(anim::Tween::Scale(bg, 1.1f, 0.2f).SetEase(anim::Ease::Linear))
//       .Append(anim::Tween::Scale(bg, 1.0f, 0.1f).SetEase(anim::Ease::Linear))
//       .AppendCallback([] { ... })
//       .SetId("menu");
//
// Timing: a tween created during a frame (or between frames) starts at that
// moment of the clock, so it first moves in the next frame; after N seconds
// of frames it shows exactly its value at N seconds. Start values are read
// when a tween first runs (for a tween in a sequence: when the sequence
// reaches it). A tween whose target (node or component) is destroyed ends
// silently, without its OnComplete. Handles are weak: once a tween has ended,
// calls on its handle do nothing.

#include "platform/anim/Ease.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ColorTarget;
class Node;
class Object;
class World;
namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace engine::anim {

namespace detail {
struct TweenState;
}

enum class LoopType { Restart, Yoyo };
// Shortest: the smaller way round to the target angle. Full: from the current
// angle to the target as written, so 0 to 720 turns twice.
enum class RotateMode { Shortest, Full };
enum class Space { World, Local };

// A handle on a running tween or sequence. Copies name the same tween.
class TweenHandle {
public:
    TweenHandle() = default;

    // False once the tween has completed or been killed.
    bool IsActive() const;
    // Ends the tween; with `complete` it first jumps to its end, so the target
    // gets its final value and OnComplete runs.
    void Kill(bool complete = false) const;
    // One loop, without the delay.
    float Duration() const;

protected:
    explicit TweenHandle(const std::shared_ptr<detail::TweenState>& state);
    detail::TweenState* Live() const;
    std::shared_ptr<detail::TweenState> Lock() const;

    void ApplyEase(Ease ease) const;
    void ApplyDelay(float seconds) const;
    void ApplyLoops(int loops, LoopType type) const;
    void ApplyId(std::string id) const;
    void ApplyTarget(const Object& target) const;
    void ApplyOnComplete(std::function<void()> call) const;
    void ApplyUnscaled(bool unscaled) const;

private:
    friend class Sequence;
    std::weak_ptr<detail::TweenState> state_;
    uint32_t generation_ = 0;
};

// The settings every tween and sequence takes, chainable.
template <typename Self>
class TweenOptions : public TweenHandle {
public:
    Self& SetEase(Ease ease) {
        ApplyEase(ease);
        return Me();
    }
    // Seconds before the tween starts moving.
    Self& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return Me();
    }
    // -1 loops for ever; a yoyo loop runs back to the start.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        ApplyLoops(loops, type);
        return Me();
    }
    // Names the tween for KillTweens(id).
    Self& SetId(std::string id) {
        ApplyId(std::move(id));
        return Me();
    }
    // The object KillTweensOf matches; the tween also ends when it is destroyed.
    Self& SetTarget(const Object& target) {
        ApplyTarget(target);
        return Me();
    }
    Self& OnComplete(std::function<void()> call) {
        ApplyOnComplete(std::move(call));
        return Me();
    }
    // True: runs on unscaled time, ignoring the time scale.
    Self& SetUpdate(bool unscaled) {
        ApplyUnscaled(unscaled);
        return Me();
    }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;

    // ---- node transform (world position, local position, local scale, rotation about z)
    static Tween Move(Node& node, Vec3 to, float duration);
    static Tween MoveX(Node& node, float to, float duration);
    static Tween MoveY(Node& node, float to, float duration);
    static Tween LocalMove(Node& node, Vec3 to, float duration);
    static Tween LocalMoveX(Node& node, float to, float duration);
    static Tween LocalMoveY(Node& node, float to, float duration);
    static Tween Scale(Node& node, float to, float duration);  // all three axes
    static Tween Scale(Node& node, Vec3 to, float duration);
    static Tween Rotate(Node& node, float degrees, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Node& node, float degrees, float duration, RotateMode mode = RotateMode::Shortest);

    // Through `waypoints` from wherever the node is when the tween starts, on
    // a Catmull-Rom curve at constant speed (its length measured with
    // `resolution` samples per segment); ends exactly on the last waypoint.
    static Tween Path(Node& node, std::vector<Vec3> waypoints, float duration, int resolution = 10,
                      Space space = Space::World);

    // Shakes the local position (in x and y) or the local scale around its
    // start value and ends exactly on it. `vibrato` shakes per second,
    // `randomness` 0..180 degrees of change in direction between shakes.
    static Tween ShakePosition(Node& node, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    static Tween ShakeScale(Node& node, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    // The same strength on every axis.
    static Tween ShakePosition(Node& node, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool snapping = false, bool fadeOut = true) {
        return ShakePosition(node, duration, Vec3{strength, strength, strength}, vibrato, randomness, snapping,
                             fadeOut);
    }
    static Tween ShakeScale(Node& node, float duration, float strength, int vibrato = 10, float randomness = 90.0f,
                            bool fadeOut = true) {
        return ShakeScale(node, duration, Vec3{strength, strength, strength}, vibrato, randomness, fadeOut);
    }

    // ---- colours (UI graphics and world renderers), group alpha, rect size
    static Tween Fade(ColorTarget& target, float alpha, float duration);
    static Tween Fade(ui::CanvasGroup& group, float alpha, float duration);
    static Tween ToColor(ColorTarget& target, Color to, float duration);
    static Tween Size(ui::RectTransform& rect, Vec2 to, float duration);

    // ---- plain values and calls (on the current world)
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    static Tween DelayedCall(float delay, std::function<void()> call);

private:
    friend class TweenManager;
    using TweenOptions::TweenOptions;
};

// Tweens, intervals and callbacks on one timeline. Build it before its first
// frame: once it runs, additions are refused. Sequences are Linear unless
// given an ease.
class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    static Sequence Create();  // on the current world
    static Sequence Create(World& world);

    // At the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // At the start of the entry appended (or joined) last.
    Sequence& Join(const TweenHandle& tween);
    Sequence& Insert(float at, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& InsertCallback(float at, std::function<void()> call);

private:
    using TweenOptions::TweenOptions;
    bool Accepts(const TweenHandle& tween, detail::TweenState*& self,
                 std::shared_ptr<detail::TweenState>& child) const;
};

// Kill tweens of the current world; they return how many they ended. Only
// top-level tweens and sequences are matched (not tweens inside a sequence).
int KillTweens(std::string_view id, bool complete = false);
int KillTweensOf(const Object& target, bool complete = false);
int KillAllTweens(bool complete = false);

}  // namespace engine::anim
