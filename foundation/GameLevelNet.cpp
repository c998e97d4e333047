/*
 * Builds the form posts that open and close a level, and sends each with the caller's callback
 * handed on to the network layer. The form builders stand apart from the sending, so a form can be
 * made without a request going out.
 */
#include "foundation/GameLevelNet.h"

#include <string>
#include <utility>

namespace GameLevelNet {

engine::HttpForm StartGameForm(int gameId, int levelId) {
    engine::HttpForm form;
    form.Add("game_id", std::to_string(gameId));
    form.Add("level_id", std::to_string(levelId));
    return form;
}

void PostStartGame(int gameId, int levelId, Quon::Kesh::Net::Callback callback) {
    Quon::Kesh::Net::Post(kStartPath, StartGameForm(gameId, levelId), std::move(callback));
}

engine::HttpForm GameEndForm(const GameEnd& end) {
    // The end report names its level as the start does, then the result.
    engine::HttpForm form = StartGameForm(end.game_id, end.level_id);
    // Values go out unchecked, as the caller set them.
    form.Add("status", std::to_string(end.status));
    form.Add("score", std::to_string(end.score));
    form.Add("stars", std::to_string(end.stars));
    return form;
}

void PostGameEnd(const GameEnd& end, Quon::Kesh::Net::Callback callback) {
    Quon::Kesh::Net::Post(kEndPath, GameEndForm(end), std::move(callback));
}

}  // namespace GameLevelNet
