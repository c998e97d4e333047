#pragma once
// Real frame times for the frame loop. The measured time is passed on as it
// is (the world clips long frames itself, so the fixed step stays correct
// after a slow frame); the pacer sleeps out the rest of the 60 Hz frame,
// which is nothing when presenting already waited on vsync.

#include <functional>

namespace engine::sdl {

class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // `now` gives seconds on a steady clock, `sleep` waits that many seconds.
    FramePacer(std::function<double()> now, std::function<void(double)> sleep);
    // SDL's performance counter and SDL_Delay.
    static FramePacer Real();

    // Seconds since the previous call (one frame's worth on the first).
    float NextDelta();
    // Sleeps until a frame has passed since the last NextDelta (no-op when
    // presenting already waited on vsync long enough).
    void WaitForFrameEnd();

private:
    std::function<double()> now_;
    std::function<void(double)> sleep_;
    double frameStart_ = -1.0;
};

}  // namespace engine::sdl
