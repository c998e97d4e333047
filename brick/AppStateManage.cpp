/*
 * Changes the app state and announces old and new values, but only when they differ.
 */
#include "brick/AppStateManage.h"

#include "brick/Debug.h"

#include <string>

namespace Quon::DZK {

void AppStateManage::SetAppState(EnumAppState state) {
    if (state == appState) return;
    const EnumAppState old = appState;
    oldAppState = old;
    // Stored before Emit, so listeners already see the new state.
    appState = state;
    Debug::Log(std::string("发射出 APP 状态改变的事件 ") + Name(state));
    Events::AppState::AppStateChangeEvent.Emit(old, state);
}

}  // namespace Quon::DZK
