/*
 * Evaluates tweens at absolute times: the caller names a moment and AdvanceTo works out the loop,
 * the eased progress and whether the tween has ended. A plain tween then passes the progress to
 * its Tweener, while a sequence turns it into a timeline position and advances its entries through
 * AdvanceTo again, so sequences can nest. The state remembers how far a sequence has played, which
 * is how callbacks and child tweens passed in a long step still run. The killed flag is tested
 * again after anything that may run a callback.
 */
#include "platform/anim/TweenState.h"

#include "platform/core/Guard.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::anim::detail {
namespace {

void SeekChildren(TweenState& s, double from, double to);

// Rewind and RewindChildren call each other for nested sequences, so one has to be declared ahead.
void Rewind(TweenState& s);

void RewindChildren(TweenState& s) {
    // Last entry first, so when two children change the same value, the start value of the earlier
    // one is left standing.
    for (auto it = s.entries.rbegin(); it != s.entries.rend(); ++it) {
        // A child that has not begun has read no start values, so there is nothing to put back.
        if (it->tween && it->tween->begun) Rewind(*it->tween);
    }
}

// Back to the start values, ready to run again (restart loops).
void Rewind(TweenState& s) {
    if (s.isSequence) {
        RewindChildren(s);
        s.seqLoop = 0;
        // -1 lies before every entry time from 0 up, so a callback at 0 counts as passed again on
        // the next run.
        s.seqPos = -1.0;
    } else if (s.tweener) {
        // begun stays true, so the start values read on the first run are reused and not read
        // again from the changed target.
        s.tweener->Apply(0.0f);
    }
    s.complete = false;
}

void SeekChildren(TweenState& s, double from, double to) {
    if (to >= from) {
        for (SequenceEntry& e : s.entries) {
            if (e.tween) {
                const double span = NestedSpan(*e.tween);
                // Runs a child when the step reaches its start and it was not already past its
                // end. A child at 1.0 with span 0.5 is advanced by a step from 0.9 to 2.0, and the
                // clamp puts it exactly at 0.5, its end.
                if (to >= e.at - kTimeEpsilon && from < e.at + span - kTimeEpsilon) {
                    AdvanceTo(*e.tween, std::clamp(to - e.at, 0.0, span));
                }
            } else if (to >= e.at - kTimeEpsilon && from < e.at - kTimeEpsilon && e.callback) {
                // Fires once per forward pass: for a callback at 0.5, the step 0.4 to 0.5 fires it
                // and the step 0.5 to 0.6 does not, as it starts past the entry.
                Guard("sequence callback", e.callback);
            }
            if (s.killed) return;
        }
        return;
    }
    // Backwards (yoyo): later entries first, so earlier ones have the last word.
    for (auto it = s.entries.rbegin(); it != s.entries.rend(); ++it) {
        // Callback entries have no tween, so they are skipped when playing backwards.
        if (!it->tween || !it->tween->begun) continue;
        // Children that end at or before the new position stay finished. The others move back, at
        // most to their own time 0.
        if (to < it->at + NestedSpan(*it->tween)) AdvanceTo(*it->tween, std::max(to - it->at, 0.0));
        if (s.killed) return;
    }
}

// Plays the sequence's timeline up to `pos` of loop `loop`, finishing (and
// for restart loops rewinding) the loops in between.
void SeekSequence(TweenState& s, int64_t loop, double pos) {
    // The position went back to an earlier loop, as when an outer sequence plays backwards. Loops
    // are only played upwards, so start over from loop 0.
    if (loop < s.seqLoop) {
        RewindChildren(s);
        s.seqLoop = 0;
        s.seqPos = -1.0;
    }
    // Each loop in between is played to its end. Going from loop 0 to loop 2 at 0.5 with restart
    // loops of 1 s plays 0 to 1 twice, with a rewind after each, then 0 to 0.5.
    while (s.seqLoop < loop) {
        const bool backward = s.loopType == LoopType::Yoyo && s.seqLoop % 2 == 1;
        const double end = backward ? 0.0 : s.duration;
        SeekChildren(s, s.seqPos, end);
        if (s.killed) return;
        ++s.seqLoop;
        if (s.loopType == LoopType::Restart) {
            RewindChildren(s);
            s.seqPos = -1.0;
        } else {
            s.seqPos = end;
        }
    }
    SeekChildren(s, s.seqPos, pos);
    s.seqPos = pos;
}

void Begin(TweenState& s) {
    s.begun = true;
    if (s.isSequence) {
        // The sort must be stable: entries placed at the same time keep the order in which they
        // were added.
        std::stable_sort(s.entries.begin(), s.entries.end(),
                         [](const SequenceEntry& a, const SequenceEntry& b) { return a.at < b.at; });
    } else if (s.tweener) {
        s.tweener->Begin();
    }
}

}  // namespace

// Puts back the header's default for each field except owner, which is kept, and generation, which
// goes up. A new field needs a line here too, or a reused state starts with the previous tween's
// value.
void TweenState::Recycle() {
    ++generation;
    isSequence = false;
    tweener.reset();
    entries.clear();
    lastEntryAt = 0.0;
    duration = 0.0;
    delay = 0.0;
    loops = 1;
    loopType = LoopType::Restart;
    ease = kDefaultEase;
    unscaled = false;
    id.clear();
    target.Reset();
    hasTarget = false;
    onComplete = nullptr;
    createdFrame = 0;
    elapsed = 0.0;
    nested = false;
    begun = false;
    running = false;
    complete = false;
    killed = false;
    seqLoop = 0;
    seqPos = -1.0;
}

// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
double Span(const TweenState& s) {
    if (s.loops < 0) return std::numeric_limits<double>::infinity();
    return s.delay + s.duration * s.loops;
}

double NestedSpan(const TweenState& s) { return s.delay + s.duration * std::max(1, s.loops); }

// hasTarget limits the first check to tweens that were given a target; the tweener is asked
// separately about its own.
bool TargetLost(const TweenState& s) {
    if (s.hasTarget && !s.target.Alive()) return true;
    return s.tweener && !s.tweener->TargetAlive();
}

void AdvanceTo(TweenState& s, double t) {
    if (s.killed) return;
    s.running = true;
    if (t < s.delay - kTimeEpsilon) {
        // Only a sequence running backwards brings a begun tween back here.
        if (s.begun) Rewind(s);
        return;
    }
    if (!s.begun) Begin(s);

    // Example with 1 s Yoyo loops: local 1.25 is loop 1 at 0.25, an odd loop, so progress is 0.75.
    const double local = std::max(0.0, t - s.delay);
    const double d = s.duration;
    const bool infinite = s.loops < 0;
    const double total = infinite ? std::numeric_limits<double>::infinity() : d * s.loops;
    const bool finished = local >= total - kTimeEpsilon;

    int64_t loop = 0;
    double pos = d;
    if (finished) {
        // At the end, stay on the last loop with pos at the full duration; dividing would give the
        // start of a loop that does not exist. A zero duration ends here at once with progress 1.
        loop = std::max(0, s.loops - 1);
    } else if (d > 0.0) {
        loop = static_cast<int64_t>(std::floor(local / d));
        pos = std::max(0.0, local - static_cast<double>(loop) * d);
    }
    double progress = d > 0.0 ? pos / d : 1.0;
    if (s.loopType == LoopType::Yoyo && loop % 2 == 1) progress = 1.0 - progress;
    const float eased = Evaluate(s.ease, static_cast<float>(progress));

    if (s.isSequence) {
        // The ease bends the sequence's whole timeline, so an ease that dips makes the children
        // run backwards for a while.
        SeekSequence(s, loop, static_cast<double>(eased) * d);
    } else if (s.tweener) {
        s.tweener->Apply(eased);
    }
    if (s.killed) return;

    // complete lets OnComplete fire once per arrival at the end; moving back before the end clears
    // it again.
    if (finished && !s.complete) {
        s.complete = true;
        if (s.onComplete) {
            auto call = s.onComplete;  // the callback may recycle this state
            Guard("tween OnComplete", call);
        }
    } else if (!finished) {
        s.complete = false;
    }
}

void Finish(TweenState& s) {
    if (s.killed || s.complete) return;
    if (s.loops < 0) {
        const double local = std::max(0.0, s.elapsed - s.delay);
        const double loopsDone = s.duration > 0.0 ? std::floor(local / s.duration) : 0.0;
        // Turns the endless tween into one that ends with its current loop: 5 s into 2 s loops
        // gives 2 loops done, so loops becomes 3 and the end is at 6 s. The cap keeps the value
        // within int.
        s.loops = static_cast<int>(std::min(loopsDone + 1.0, 1e9));
    }
    AdvanceTo(s, Span(s));
}

}  // namespace engine::anim::detail
