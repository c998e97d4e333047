#pragma once
// Which screen the brick-breaker's root shows. A change is emitted on the
// app-state channel as (old, new); the root swaps screens on it.

#include "brick/Events.h"
#include "platform/core/ProcessState.h"

namespace Quon::DZK {

class AppStateManage {
public:
    static EnumAppState GetNowAppState() { return appState; }
    static void SetAppState(EnumAppState state);

private:
    static inline EnumAppState appState = EnumAppState::Loading;
    static inline EnumAppState oldAppState = EnumAppState::Loading;
    static inline const engine::ProcessState::Registration processState_{
        "Quon::DZK::AppStateManage", [] { appState = oldAppState = EnumAppState::Loading; }};
};

}  // namespace Quon::DZK
