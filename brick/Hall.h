#pragma once
// The in-game hall screen. In the product it forwards at once to play with
// the level the lobby picked; only a developer mode keeps it up as a test
// screen with a level number field and the level source switch.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"

namespace Quon::DZK {

class Hall : public engine::Component {
public:
    // The hall state was entered straight from the loader.
    static inline bool isLoadingCome = false;

    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnButton(engine::Node& node);
    void ShowLoadMode();

    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::Hall",
                                                                         [] { isLoadingCome = false; }};
};

}  // namespace Quon::DZK
