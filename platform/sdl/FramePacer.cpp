/*
 * Measures the time between frames and sleeps out the rest of each one through an injected clock
 * and sleep function, with NextDelta marking the start that a later WaitForFrameEnd counts from.
 */
#include "platform/sdl/FramePacer.h"

#include <SDL.h>

#include <cmath>

namespace engine::sdl {

FramePacer::FramePacer(std::function<double()> now, std::function<void(double)> sleep)
    : now_(std::move(now)), sleep_(std::move(sleep)) {}

FramePacer FramePacer::Real() {
    return FramePacer(
        [] { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); },
        [](double seconds) { SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000.0))); });
}

float FramePacer::NextDelta() {
    const double now = now_();
    // A negative frameStart_ means no frame has begun yet.
    const double delta = frameStart_ < 0.0 ? kFrameSeconds : now - frameStart_;
    frameStart_ = now;
    return static_cast<float>(delta > 0.0 ? delta : 0.0);
}

void FramePacer::WaitForFrameEnd() {
    if (frameStart_ < 0.0) return;
    const double left = frameStart_ + kFrameSeconds - now_();
    // A remainder of 1 ms or less is not slept. A frame that took 10 ms leaves about 6.7 ms, which
    // Real() rounds to a 7 ms delay.
    if (left > 0.001) sleep_(left);
}

}  // namespace engine::sdl
