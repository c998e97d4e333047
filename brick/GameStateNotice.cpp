/*
 * Holds the current and previous game state and announces real changes.
 */
#include "brick/GameStateNotice.h"

#include "brick/Debug.h"

#include <string>

namespace Quon::DZK {

void GameStateNotice::SetGameState(EnumGameState gs) {
    if (gs == gamestate) return;
    const EnumGameState old = gamestate;
    oldGameState = old;
    gamestate = gs;
    Debug::Log(std::string("发射出 游戏状态改变的事件 ") + Name(gs));
    // Both fields are updated first, so a listener that asks for the state already sees the new
    // one.
    Events::GameState::GameStateChangeEvent.Emit(old, gs);
}

void GameStateNotice::Reset() {
    gamestate = EnumGameState::End;
    oldGameState = EnumGameState::End;
}

}  // namespace Quon::DZK
