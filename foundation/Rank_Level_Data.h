#pragma once
// One challenge level's progress in the "/app/game/get_ranking_levels"
// reply's `data` list.

#include "platform/core/Json.h"

#include <algorithm>

namespace Hall_Net {

struct Rank_Level_Data {
    int id = 0;
    int level_id = 0;  // key of the challenge tables
    int game_id = 0;
    int user_id = 0;
    int create_time = 0;
    int status = 0;      // 1 = playable now
    int stars = 0;
    int high_score = 0;  // 0 = not yet cleared
    int health = 0;
    int tiaozhanquan = 0;  // challenge coupons the level costs

    void ReadJson(const engine::json::Json& j) {
        using engine::json::Field;
        Field(j, "id", id);
        Field(j, "level_id", level_id);
        Field(j, "game_id", game_id);
        Field(j, "user_id", user_id);
        Field(j, "create_time", create_time);
        Field(j, "status", status);
        Field(j, "stars", stars);
        stars = std::clamp(stars, 0, 3);  // the sums and locks trust this range
        Field(j, "high_score", high_score);
        Field(j, "health", health);
        Field(j, "tiaozhanquan", tiaozhanquan);
    }
};

}  // namespace Hall_Net
