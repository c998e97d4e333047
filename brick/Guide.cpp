/*
 * Connects a tutorial page's masks to taps and hands control to the game by setting the Running
 * state once the page is dismissed. The node's name decides which masks are bound.
 */
#include "brick/Guide.h"

#include "brick/Debug.h"
#include "brick/Game.h"
#include "brick/GameStateNotice.h"
#include "brick/SoundsHandle.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

namespace Quon::DZK {

void Guide::Start() {
    const std::string& name = GetNode().Name();
    // Accepts exactly "Guide1" to "Guide6"; under another name, such as "Guide7", the page gets no
    // tap handler.
    const bool known = name.size() == 6 && name.rfind("Guide", 0) == 0 && name[5] >= '1' && name[5] <= '6';
    if (!known) return;
    Game::BindTouch(GetNode().Find("Canvas/Guide/遮罩"), [this](engine::Node& n) { OnButton(n); });
    if (name == "Guide6") Game::BindTouch(GetNode().Find("Canvas/Guide/遮罩 (1)"), [this](engine::Node& n) { OnButton(n); });
}

void Guide::OnButton(engine::Node& node) {
    SoundsHandle::TouchAudioPlay();
    Debug::Log("touch " + node.Name() + " button! this = " + GetNode().Name() + "!");
    if (node.Name() == "遮罩") {
        engine::Destroy(GetNode());
        // Touches no member, so it can follow the request to destroy this page's node.
        GameStateNotice::SetGameState(EnumGameState::Running);
    } else if (node.Name() == "遮罩 (1)") {
        node.SetActive(false);
    }
}

}  // namespace Quon::DZK
