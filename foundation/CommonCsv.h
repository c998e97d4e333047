#pragma once
// The packaged prop table: game props by numeric id (rows with an empty key)
// and system items by text key (the challenge coupon "tiaozhanquan", ...).
// Static, loaded once when the hall starts.

#include "platform/core/ProcessState.h"

#include <map>
#include <string>

class CommonCsv {
public:
    struct GamePropData {
        int id = 0;  // 0 = no such prop
        int game_id = 0;
        std::string item_name;
        std::string introduce;
        bool isUse = false;  // an inverted flag cell: "0" reads as true
        std::string imageName;
        std::string key;  // empty for game props
    };

    static inline std::map<int, GamePropData> PropData;
    static inline std::map<std::string, GamePropData> SystemPropData;

    // Reads nothing once a game prop is loaded. A repeated id or key, a row of
    // fewer than seven cells, or a malformed cell stops the load at that row
    // and raises; rows before it stay loaded.
    static void StartLoadCSV();
    // The record, or an empty one (id 0) when there is none.
    static GamePropData GetGamePropData(int type);
    static GamePropData GetSystemPropData(const std::string& type);

    // Back to the process start state (tests begin from it, through
    // engine::ProcessState::ResetAll).
    static void Reset();
    static inline const engine::ProcessState::Registration processState_{"CommonCsv", &Reset};
};
