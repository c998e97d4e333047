/*
 * Drives coroutines that suspend on a wait or on a nested routine. Each await_transform stores a
 * condition or a child in the promise, and Step later checks it and resumes the body once it is
 * met. Errors kept in a promise are rethrown to whoever steps or awaits the routine.
 */
#include "platform/core/Routine.h"

#include "platform/core/Time.h"

namespace engine {
namespace {

// Waits compare against a little slack so that 0.5 s of 1/60 s frames ends
// on the 30th frame despite rounding.
constexpr double kTimeSlack = 1e-6;

bool StepHandle(Routine::Handle h) {
    auto& p = h.promise();
    if (p.child) {
        if (!p.child.done()) {
            // Recursion reaches the innermost routine. When it finishes, its parent resumes within
            // this same step, without losing a frame.
            StepHandle(p.child);
            if (!p.child.done()) return true;
        }
        p.child.destroy();
        p.child = {};
    } else if (p.wait && !p.wait()) {
        return true;
    }
    // Cleared before resuming, because the body may store its next wait during resume; clearing
    // afterwards would erase it.
    p.wait = nullptr;
    h.resume();
    if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
    return !h.done();
}

}  // namespace

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    // Holding the frame number keeps a second step in the same frame from resuming the body.
    const int64_t frame = Time::FrameCount();
    wait = [frame] { return Time::FrameCount() > frame; };
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Seconds s) {
    const double until = Time::Now() + s.value - kTimeSlack;
    wait = [until] { return Time::Now() >= until; };
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(RealSeconds s) {
    const double until = Time::UnscaledNow() + s.value - kTimeSlack;
    wait = [until] { return Time::UnscaledNow() >= until; };
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Until& u) {
    wait = u.condition;
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& nested) {
    Handle h = nested.Release();
    if (!h) return {true};
    // The nested body starts at once and runs to its first wait; if it ends there, no child is
    // stored.
    h.resume();
    if (h.promise().error) {
        auto error = std::exchange(h.promise().error, nullptr);
        h.destroy();
        std::rethrow_exception(error);
    }
    if (h.done()) {
        h.destroy();
        return {true};
    }
    child = h;
    return {};
}

bool Routine::Step() {
    if (Done()) return false;
    return StepHandle(handle_);
}

}  // namespace engine
