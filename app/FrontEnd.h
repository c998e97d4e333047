#pragma once
// What stands around the frame loop: the desktop window (unless --headless,
// or when no display can be opened) with real frame times, or the headless
// pacing of 60 frames a second (with --fast, none unless the network is busy).

#include "app/AppOptions.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlWindow.h"

#include <chrono>
#include <memory>

namespace engine {
class World;
}

namespace kesh::app {

class FrontEnd {
public:
    // Opens the window before the world exists, so that the world's sound
    // goes through the mixer.
    explicit FrontEnd(const AppOptions& options);

    bool HasWindow() const { return window_ != nullptr; }
    // The desktop window, or nullptr when headless.
    engine::sdl::SdlWindow* Window() const { return window_.get(); }
    // Takes the window's events; false once it was closed.
    bool BeginFrame(engine::World& world);
    // The time the coming frame stands for.
    float FrameTime();
    // Shows the frame and waits out the rest of it.
    void EndFrame(engine::World& world);

private:
    bool fast_;
    std::unique_ptr<engine::sdl::SdlWindow> window_;
    engine::sdl::FramePacer pacer_;
    std::chrono::steady_clock::time_point next_;
};

}  // namespace kesh::app
