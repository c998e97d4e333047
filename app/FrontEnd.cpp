#include "app/FrontEnd.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <thread>

namespace kesh::app {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

}  // namespace

FrontEnd::FrontEnd(const AppOptions& options)
    : fast_(options.fast), pacer_(engine::sdl::FramePacer::Real()), next_(std::chrono::steady_clock::now()) {
    if (options.headless) return;
    std::string error;
    window_ = engine::sdl::SdlWindow::Open({}, error);
    if (!window_) engine::Log::Warningf("{}; running headless", error);
}

bool FrontEnd::BeginFrame(engine::World& world) { return !window_ || window_->PumpEvents(world); }

float FrontEnd::FrameTime() { return window_ ? pacer_.NextDelta() : kHeadlessFrame; }

void FrontEnd::EndFrame(engine::World& world) {
    if (window_) {
        window_->Present(world);
        if (!window_->Vsync()) pacer_.WaitForFrameEnd();
        return;
    }
    if (!fast_) {
        // Paced to real time so that the clock and a real server agree.
        next_ += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next_);
    }
}

}  // namespace kesh::app
