#pragma once
// The game state of the level in play. Every change is emitted on the
// game-state channel as (old, new); setting the current state again emits
// nothing.

#include "brick/Events.h"
#include "platform/core/ProcessState.h"

namespace Quon::DZK {

class GameStateNotice {
public:
    static EnumGameState GetNowGameState() { return gamestate; }
    static EnumGameState GetOldGameState() { return oldGameState; }
    static void SetGameState(EnumGameState gs);
    static bool Is(EnumGameState gs) { return gamestate == gs; }

    // Back to the process-start value, so the first preparation's Loading
    // is a real change.
    static void Reset();

private:
    static inline EnumGameState gamestate = EnumGameState::End;
    static inline EnumGameState oldGameState = EnumGameState::End;
    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::GameStateNotice", &Reset};
};

}  // namespace Quon::DZK
