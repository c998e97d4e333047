#include "brick/BuyProp.h"

#include "brick/Config.h"
#include "brick/Debug.h"
#include "brick/Game.h"
#include "brick/GameStateNotice.h"
#include "platform/core/World.h"

namespace Quon::DZK {

void BuyProp::Start() {
    for (const char* path : {"Canvas/购买道具/BG/startBtn_jinruyouxi", "Canvas/购买道具/BG/startBtn_goumai"}) {
        Game::BindTouch(GetNode().Find(path), [this](engine::Node& n) { OnButton(n); });
    }
}

void BuyProp::OnButton(engine::Node& node) {
    Debug::Log("touch " + node.Name() + " button!");
    if (isTouch) return;
    isTouch = true;
    StartGame();
}

void BuyProp::StartGame() {
    engine::Destroy(GetNode());
    GameStateNotice::SetGameState(Config::Playing::HasGuide ? EnumGameState::Guide : EnumGameState::Running);
}

}  // namespace Quon::DZK
