/*
 * Keeps one back-key watcher across scene loads and turns the presses it sees into events.
 */
#include "account/ExitGame.h"

#include "account/Events.h"
#include "foundation/Common.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/DeviceInfo.h"

namespace Quon::Kesh {

void ExitGame::Start() {
    if (exitGame.Alive()) {
        GetWorld().Destroy(GetNode());
        return;
    }
    exitGame = this;
    // The whole tree is kept, not just this node.
    GetWorld().MakePersistent(GetNode().Root());
    if (engine::Node* canvas = GetNode().Find("ExitGameCanvas")) {
        c = canvas;
        Common::AdaptationScreenCanvas(canvas);
    }
}

void ExitGame::Update(float) {
    // Only the registered instance reports, so a duplicate cannot announce the same press twice.
    if (exitGame.TryGet() != this) return;
    if (engine::DeviceInfo::BackPressed()) Events::ChannelSDK::ExitGameCallBackEvent.Emit();
}

}  // namespace Quon::Kesh
