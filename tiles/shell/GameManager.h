#pragma once
// The flags every component of the link-up and tile-stack scenes reads:
// input, clocks and timers stop while paused or over.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"

#include <functional>

namespace Scripts {

class GameManager : public engine::Component {
public:
    static inline bool IsPause = false;
    static inline bool IsOver = false;
    static inline bool IsSucccess = false;
    static inline bool IsRestart = false;

    // Run each frame while the game is over (the link-up game holds its
    // combo count at 0 with it).
    static inline std::function<void()> whileOver;

    void Update(float dt) override;

    static void Reset();
    static inline const engine::ProcessState::Registration processState_{"Scripts::GameManager", &Reset};
};

}  // namespace Scripts
