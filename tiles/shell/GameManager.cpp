/*
 * Calls whileOver each frame of a finished game, and resets the shared flags.
 */
#include "tiles/shell/GameManager.h"

namespace Scripts {

void GameManager::Update(float) {
    if (IsOver && whileOver) whileOver();
}

void GameManager::Reset() {
    IsPause = IsOver = IsSucccess = IsRestart = false;
    whileOver = nullptr;
}

}  // namespace Scripts
