#include "tiles/shell/ShellStore.h"

#include "account/IAPManager.h"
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
    // The account store over the game's canvas; diamonds bought show up on the
    // next reply that carries the totals.
    Quon::Kesh::IAPManager::LoadStore(canvas, [](bool, Quon::Kesh::IAPManager::ProductsEnum) {});
}

}  // namespace Scripts::ShellStore
