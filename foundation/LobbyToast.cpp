#include "foundation/LobbyToast.h"

#include "foundation/AnimationMgr.h"

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

#include <utility>

namespace LobbyToast {

namespace {

Sink& CurrentSink() {
    static Sink sink;
    return sink;
}

const engine::ProcessState::Registration kProcessState{"LobbyToast", [] { CurrentSink() = nullptr; }};

}  // namespace

void SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Show(const std::string& text) {
    const Sink& sink = CurrentSink();
    if (!sink) {
        // The shared toast queue on the current screen; the log keeps the
        // text where no screen shows it.
        engine::Log::Infof("toast: {}", text);
        engine::Guard("toast", [&] { AnimationMgr::ToastTip(nullptr, text); });
        return;
    }
    engine::Guard("toast", [&] { sink(text); });
}

}  // namespace LobbyToast
