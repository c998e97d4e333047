#pragma once
// Stands in for a mini-game scene until the game itself exists: it shows
// which level was started and returns to the hall, either as a win (the
// server records it and the hall opens the next level's dialog) or straight
// back.

#include "platform/core/Component.h"

#include <string>

namespace engine {
class World;
}

class GamePlaceholder : public engine::Component {
public:
    // Registers scene `sceneName` as this placeholder.
    static void Register(engine::World& world, const std::string& sceneName);

    void Awake() override;

private:
    void Win();
    void BackToHall();
    bool leaving_ = false;
};
