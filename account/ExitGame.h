#pragma once
// Watches the back key (Escape on the desktop) and announces each press on
// ChannelSDK.ExitGameCallBackEvent, so that a channel SDK can show its own
// exit dialog. Placed in the login scene; the first instance lives for the
// whole process, and a copy in a reloaded login scene removes itself when it
// starts.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

namespace Quon::Kesh {

class ExitGame : public engine::Component {
public:
    static inline engine::Ref<ExitGame> exitGame;
    static inline const engine::ProcessState::Registration processState_{"Quon::Kesh::ExitGame",
                                                                         [] { exitGame = nullptr; }};

    engine::Ref<engine::Node> c;  // "ExitGameCanvas", when present

    void Start() override;
    void Update(float dt) override;
};

}  // namespace Quon::Kesh
