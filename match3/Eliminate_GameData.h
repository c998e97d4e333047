#pragma once
// Static settings every match-3 rule reads: the board size and the level
// file being played.

#include "platform/core/ProcessState.h"

struct Eliminate_GameData {
    static constexpr int MaxRow = 8;
    static constexpr int MaxCol = 8;
    static inline int CurLevel = 0;

    // Inside the 8x8 board (the spawn row, Row 8, is not).
    static bool IsInside(int row, int col) { return row >= 0 && row < MaxRow && col >= 0 && col < MaxCol; }

    static void ResetProcessState() { CurLevel = 0; }
    static inline const engine::ProcessState::Registration processState_{"Eliminate_GameData", &ResetProcessState};
};
