#pragma once
// The in-game item bar: three free items (a ball more, a split, a longer
// racket), each with an icon that pauses play and shows its tips, and a use
// button. It acts only when a template carries it.

#include "brick/Events.h"
#include "platform/core/Component.h"

#include <string>

namespace Quon::DZK {

class PropUse : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    void HideAll();

private:
    void OnButton(engine::Node& node);
    void GameStateChange(EnumGameState oldState, EnumGameState newState);
    void ShowItem(const std::string& item);
    engine::Node* Group(const std::string& item);
};

}  // namespace Quon::DZK
