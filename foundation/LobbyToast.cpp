#include "foundation/LobbyToast.h"

#include "platform/core/Guard.h"
#include "platform/core/Log.h"

#include <utility>

namespace LobbyToast {

namespace {

Sink& CurrentSink() {
    static Sink sink;
    return sink;
}

}  // namespace

void SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void Show(const std::string& text) {
    const Sink& sink = CurrentSink();
    if (!sink) {
        engine::Log::Infof("toast: {}", text);
        return;
    }
    engine::Guard("toast", [&] { sink(text); });
}

}  // namespace LobbyToast
