#pragma once
// Inside a tween: its settings, its progress and the timeline rules that
// tweens and sequences share. Used by the tween manager and the factories;
// game code holds Tween and Sequence handles instead.

#include "platform/anim/Ease.h"
#include "platform/anim/Tween.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::anim {
class TweenManager;
}

namespace engine::anim::detail {

// Frame times are float sums: a tween counts as ended this close to its end,
// so 12 frames of 1/60 s end a 0.2 s tween on the 12th frame.
constexpr double kTimeEpsilon = 1e-5;

// What a tween changes.
class Tweener {
public:
    virtual ~Tweener() = default;
    // Reads the start values (the first time the tween runs).
    virtual void Begin() {}
    // Shows the eased progress: 0 at the start, 1 at the end (eases may
    // overshoot). Does nothing once the target is gone.
    virtual void Apply(float eased) = 0;
    virtual bool TargetAlive() const { return true; }
};

struct TweenState;

struct SequenceEntry {
    double at = 0.0;
    std::shared_ptr<TweenState> tween;  // empty for a callback
    std::function<void()> callback;
};

struct TweenState {
    uint32_t generation = 1;  // bumped when the state is recycled
    TweenManager* owner = nullptr;
    bool isSequence = false;
    std::unique_ptr<Tweener> tweener;
    std::vector<SequenceEntry> entries;
    double lastEntryAt = 0.0;  // where Join places the next entry

    double duration = 0.0;  // one loop
    double delay = 0.0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;
    std::string id;
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> onComplete;

    int64_t createdFrame = 0;
    double elapsed = 0.0;  // top-level tweens: seconds since creation
    bool nested = false;   // owned by a sequence
    bool begun = false;    // start values read
    bool running = false;  // has been advanced at least once
    bool complete = false;
    bool killed = false;
    int64_t seqLoop = 0;    // sequences: the loop and timeline position
    double seqPos = -1.0;  // reached so far (-1: before the start)

    // Back to a fresh state (callbacks and targets released), under a new generation.
    void Recycle();
};

// Seconds from the start (delay included) to the end; infinite loops give
// infinity at the top level and count once inside a sequence.
double Span(const TweenState& s);
double NestedSpan(const TweenState& s);

// Moves the tween to `t` seconds after its start, applying values and firing
// the callbacks and completions it passes.
void AdvanceTo(TweenState& s, double t);
// Jumps to the end (the end of the current loop for infinite loops).
void Finish(TweenState& s);
// True when the tween's target (or the tweener's) has been destroyed.
bool TargetLost(const TweenState& s);

}  // namespace engine::anim::detail
