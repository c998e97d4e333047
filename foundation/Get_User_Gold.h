#pragma once
// The player's totals as "/app/game/check_product" gives them; the reward
// popup and the top bar read them.

#include "foundation/Reply.h"

namespace Hall_Net {

struct User_Gold_Data {
    int health = 0;   // hearts
    int diamond = 0;
    int coin = 0;     // gold

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "health", health);
        engine::json::Field(j, "diamond", diamond);
        engine::json::Field(j, "coin", coin);
    }
};

using Get_User_Gold = Reply<User_Gold_Data>;

}  // namespace Hall_Net
