#pragma once
// The player's totals as "/app/game/check_product" gives them.

#include "platform/core/Json.h"

#include <string>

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

struct Get_User_Gold {
    int code = 0;
    std::string msg;
    User_Gold_Data data;

    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "code", code);
        engine::json::Field(j, "msg", msg);
        engine::json::Field(j, "data", data);
    }
};

}  // namespace Hall_Net
