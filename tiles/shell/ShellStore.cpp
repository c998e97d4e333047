#include "tiles/shell/ShellStore.h"

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace Scripts::ShellStore {

namespace {

Opener opener;
const engine::ProcessState::Registration reset{"Scripts::ShellStore", [] { opener = nullptr; }};

}  // namespace

void SetOpener(Opener next) { opener = std::move(next); }

void Open(engine::Node* canvas) {
    if (opener) {
        opener(canvas);
        return;
    }
    engine::Log::Info("diamond store: no store is attached to this build yet");
}

}  // namespace Scripts::ShellStore
