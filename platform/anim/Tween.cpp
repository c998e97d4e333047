/*
 * Builds tweens and sequences as shared states created by the world's TweenManager, and changes
 * them through weak handles. A setting first locks the handle and does nothing if its tween has
 * ended. Sequences take over existing tweens as timed entries, growing their own duration as they
 * go, and must be filled before they run or join another sequence. The kill functions pass
 * straight to the current world's manager, which also does the advancing.
 */
#include "platform/anim/Tween.h"

#include "platform/anim/TweenManager.h"
#include "platform/anim/TweenState.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine::anim {

namespace {

// Maps the eased fraction onto a float range and hands the result to a callback. From 10 to 20, a
// fraction of 0.25 passes 12.5.
class ValueTweener final : public detail::Tweener {
public:
    ValueTweener(float from, float to, std::function<void(float)> setter)
        : from_(from), to_(to), setter_(std::move(setter)) {}
    void Apply(float eased) override {
        if (!setter_) return;
        const float value = Lerp(from_, to_, eased);
        Guard("tween value setter", [&] { setter_(value); });
    }

private:
    float from_;
    float to_;
    std::function<void(float)> setter_;
};

}  // namespace

// ---------------------------------------------------------------- handles

TweenHandle::TweenHandle(const std::shared_ptr<detail::TweenState>& state)
    : state_(state), generation_(state ? state->generation : 0) {}

std::shared_ptr<detail::TweenState> TweenHandle::Lock() const {
    auto state = state_.lock();
    // The manager pools states, so a weak pointer can still lock after its tween has ended and the
    // state serves another one. The generation copied when the handle was made tells the two
    // apart.
    if (!state || state->generation != generation_ || state->killed) return nullptr;
    return state;
}

// The temporary shared pointer is gone on return, so the raw pointer is for immediate use while
// the manager or a sequence still holds the state. Code that may release the state, such as Kill,
// holds Lock instead.
detail::TweenState* TweenHandle::Live() const { return Lock().get(); }

bool TweenHandle::IsActive() const {
    auto state = Lock();
    return state && !state->complete;
}

void TweenHandle::Kill(bool complete) const {
    auto state = Lock();
    if (!state) return;
    // The manager can finish the tween and compact its list. Without an owner the state is just
    // marked, and complete has no effect.
    if (state->owner) {
        state->owner->Kill(*state, complete);
    } else {
        state->killed = true;
    }
}

float TweenHandle::Duration() const {
    auto state = Lock();
    return state ? static_cast<float>(state->duration) : 0.0f;
}

void TweenHandle::ApplyEase(Ease ease) const {
    if (auto* s = Live()) s->ease = ease;
}

namespace {

// Timing is fixed once a tween runs or sits in a sequence (whose timeline
// was laid out with it).
bool TimingLocked(const detail::TweenState& s) {
    if (s.nested) Log::Warning("tween: the delay and loops of a tween in a sequence cannot change");
    // A running top-level tween is refused without a log line; the warning above is for nested
    // ones.
    return s.running || s.nested;
}

void WarnSequenceLocked() {
    Log::Warning("tween sequence: entries added after it started or joined another sequence are ignored");
}

}  // namespace

void TweenHandle::ApplyDelay(float seconds) const {
    if (auto* s = Live(); s && !TimingLocked(*s)) s->delay = std::max(0.0f, seconds);
}

void TweenHandle::ApplyLoops(int loops, LoopType type) const {
    auto* s = Live();
    if (!s || TimingLocked(*s)) return;
    // Any negative count becomes -1, the endless mark, and 0 becomes 1: -5 gives -1, 0 gives one
    // loop.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
}

void TweenHandle::ApplyId(std::string id) const {
    if (auto* s = Live()) s->id = std::move(id);
}

void TweenHandle::ApplyTarget(const Object& target) const {
    if (auto* s = Live()) {
        // The const_cast is there because Ref holds a non-const pointer. hasTarget must be set
        // with it, since KillByTarget skips states without the flag.
        s->target = Ref<Object>(const_cast<Object*>(&target));
        s->hasTarget = true;
    }
}

void TweenHandle::ApplyOnComplete(std::function<void()> call) const {
    if (auto* s = Live()) s->onComplete = std::move(call);
}

void TweenHandle::ApplyUnscaled(bool unscaled) const {
    if (auto* s = Live()) s->unscaled = unscaled;
}

// ---------------------------------------------------------------- values and calls

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    auto state = TweenManager::Of(World::Current()).Create();
    state->duration = std::max(0.0f, duration);
    state->tweener = std::make_unique<ValueTweener>(from, to, std::move(setter));
    return Tween(state);
}

// A tween with no tweener: the delay does the waiting and the completion callback is the call
// itself.
Tween Tween::DelayedCall(float delay, std::function<void()> call) {
    auto state = TweenManager::Of(World::Current()).Create();
    state->delay = std::max(0.0f, delay);
    state->ease = Ease::Linear;
    state->onComplete = std::move(call);
    return Tween(state);
}

// ---------------------------------------------------------------- sequences

Sequence Sequence::Create() { return Create(World::Current()); }

Sequence Sequence::Create(World& world) {
    auto state = TweenManager::Of(world).Create();
    state->isSequence = true;
    state->ease = Ease::Linear;
    return Sequence(state);
}

// Checks both sides before an insertion and hands back the locked sequence and child. It can
// change the child, as an endless one is cut to a single loop.
bool Sequence::Accepts(const TweenHandle& tween, detail::TweenState*& self,
                       std::shared_ptr<detail::TweenState>& child) const {
    self = Live();
    if (!self) return false;
    if (self->running || self->nested) {
        WarnSequenceLocked();
        return false;
    }
    child = tween.Lock();
    // Refusing nested children keeps a tween from having two parents, and the self test keeps a
    // sequence from containing itself.
    if (!child || child.get() == self || child->nested || child->running) {
        Log::Warning("tween sequence: a tween that ended, runs already or sits in a sequence cannot be added");
        return false;
    }
    // An endless child has no finite span, so the sequence could not work out its own duration.
    if (child->loops < 0) {
        Log::Warning("tween sequence: an endless tween inside a sequence plays one loop");
        child->loops = 1;
    }
    return true;
}

Sequence& Sequence::Insert(float at, const TweenHandle& tween) {
    detail::TweenState* self = nullptr;
    std::shared_ptr<detail::TweenState> child;
    if (!Accepts(tween, self, child)) return *this;
    const double start = std::max(0.0f, at);
    // From here the manager's update and bulk kills skip the child, and its next compaction lets
    // go of it. The shared pointer in the entry then keeps it alive.
    child->nested = true;
    self->entries.push_back({start, child, nullptr});
    self->lastEntryAt = start;
    // Takes the later of the old end and the child's end. In a sequence of 0.2 s, a child spanning
    // 0.3 s inserted at 0.1 gives 0.4; one spanning 0.05 leaves 0.2.
    self->duration = std::max(self->duration, start + detail::NestedSpan(*child));
    return *this;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    auto* self = Live();
    return self ? Insert(static_cast<float>(self->duration), tween) : *this;
}

// Uses the start of the last tween added, by Insert as well. Intervals and callbacks do not move
// that mark: after a tween at 0 and an interval, a joined tween still starts at 0.
Sequence& Sequence::Join(const TweenHandle& tween) {
    auto* self = Live();
    return self ? Insert(static_cast<float>(self->lastEntryAt), tween) : *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* self = Live();
    if (!self) return *this;
    if (self->running || self->nested) {
        WarnSequenceLocked();
        return *this;
    }
    // No entry is stored; the longer duration alone pushes the next Append back. A 0.2 s sequence
    // with a 0.5 s interval places it at 0.7.
    self->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> call) {
    auto* self = Live();
    if (!self) return *this;
    if (self->running || self->nested) {
        WarnSequenceLocked();
        return *this;
    }
    const double start = std::max(0.0f, at);
    // An entry without a child is a callback. lastEntryAt stays as it is, so a later Join still
    // lines up with the last tween.
    self->entries.push_back({start, nullptr, std::move(call)});
    self->duration = std::max(self->duration, start);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
    auto* self = Live();
    return self ? InsertCallback(static_cast<float>(self->duration), std::move(call)) : *this;
}

// ---------------------------------------------------------------- kills

int KillTweens(std::string_view id, bool complete) {
    return TweenManager::Of(World::Current()).KillById(id, complete);
}

int KillTweensOf(const Object& target, bool complete) {
    return TweenManager::Of(World::Current()).KillByTarget(target, complete);
}

int KillAllTweens(bool complete) { return TweenManager::Of(World::Current()).KillAll(complete); }

}  // namespace engine::anim
