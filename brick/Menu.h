#pragma once
// A menu of the play screen, told apart by the name its copy was given. The
// star rating shows the time played; its animation (AnimCallBack) then
// ends the level.

#include "platform/core/Component.h"

namespace Quon::DZK {

class Menu : public engine::Component {
public:
    bool isTouch = false;

    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    void InitStarRating();
};

}  // namespace Quon::DZK
