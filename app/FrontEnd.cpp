#include "app/FrontEnd.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/CurlMulti.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"

#include <thread>

namespace kesh::app {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Typed text is wanted while an input field holds the focus (SDL then opens
// the on-screen keyboard or IME where there is one).
bool InputFieldFocused(engine::World& world) {
    const engine::Node* selected = engine::ui::EventSystem::Of(world).Selected();
    const auto* field = selected ? selected->GetComponent<engine::ui::InputField>() : nullptr;
    return field && field->IsFocused();
}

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
        window_->Input().WantText(InputFieldFocused(world));
        window_->Present(world);
        // Every frame: a driver may report vsync and still present without
        // blocking (offscreen); after a real vsync wait this sleeps nothing.
        pacer_.WaitForFrameEnd();
        return;
    }
    if (!fast_) {
        // Paced to real time so that the clock and a real server agree.
        next_ += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next_);
        return;
    }
    // Back to back, but a frame with a transfer open waits for the network
    // (a frame's time at most): the clock never runs ahead of a reply, so a
    // server that is slow or silent gets the real time it would get paced.
    engine::CurlMulti::WaitForActivity(kHeadlessFrame);
}

}  // namespace kesh::app
