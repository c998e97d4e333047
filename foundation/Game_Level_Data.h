#pragma once
// One chapter level's progress in the "/app/user/index" reply's `levels`
// list; element i is hall level i + 1.

#include "platform/core/Json.h"

#include <algorithm>

#include <string>

namespace Hall_Net {

struct Game_Level_Data {
    int level_id = 0;
    int total_level_id = 0;
    std::string level_name;
    int game_id = 0;
    std::string desc;
    int status = 0;      // 1 = unlocked for the player
    int high_score = 0;  // 0 = never cleared
    int user_id = 0;
    int stars = 0;       // 0 to 3

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "level_id", level_id);
        Field(j, "total_level_id", total_level_id);
        Field(j, "level_name", level_name);
        Field(j, "game_id", game_id);
        Field(j, "desc", desc);
        Field(j, "status", status);
        Field(j, "high_score", high_score);
        Field(j, "user_id", user_id);
        Field(j, "stars", stars);
        stars = std::clamp(stars, 0, 3);  // the sums and locks trust this range
    }
};

}  // namespace Hall_Net
