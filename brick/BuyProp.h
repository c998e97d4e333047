#pragma once
// The panel before each attempt. Starting it with nothing selected begins
// play (or the level's tutorial).

#include "platform/core/Component.h"

namespace Quon::DZK {

class BuyProp : public engine::Component {
public:
    bool isTouch = false;

    void Start() override;
    bool WantsUpdate() const override { return false; }

    void StartGame();

private:
    void OnButton(engine::Node& node);
};

}  // namespace Quon::DZK
