#pragma once
// The two requests that frame every level: "/app/game/start" before it is
// played (the level-start dialog, and each game when it restarts a level)
// and "/app/game/end" with its result. The forms carry the fields in the
// order the server's endpoints list them.

#include "foundation/Net.h"
#include "platform/services/HttpForm.h"

namespace GameLevelNet {

// `game_id` is the level's game type (4 match-3, 5 brick-breaker, 6 link-up,
// 7 tile-stack); `level_id` its hall level number.
engine::HttpForm StartGameForm(int gameId, int levelId);
void PostStartGame(int gameId, int levelId, Quon::Kesh::Net::Callback callback);

struct GameEnd {
    int game_id = 0;
    int level_id = 0;
    int status = 0;  // 1 won, 0 lost
    int score = 0;
    int stars = 0;   // 0 to 3
};

engine::HttpForm GameEndForm(const GameEnd& end);
void PostGameEnd(const GameEnd& end, Quon::Kesh::Net::Callback callback);

inline const std::string kStartPath = "/app/game/start";
inline const std::string kEndPath = "/app/game/end";

}  // namespace GameLevelNet
