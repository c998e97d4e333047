#pragma once
// The reply of "/app/game/start", read by the level-start dialog and by the
// games when they restart a level.

#include "foundation/Reply.h"

namespace Hall_Net {

struct Start_Game_Data {
    int health = 0;  // hearts after the start

    void ReadJson(const engine::json::Json& j) { engine::json::Field(j, "health", health); }
};

using Get_Start_Game = Reply<Start_Game_Data>;

}  // namespace Hall_Net
