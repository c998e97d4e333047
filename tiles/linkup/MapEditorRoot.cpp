/*
 * Saves the board in play as a resume file, gathering the score, thresholds, clock and level from
 * their static or singleton owners and one row for each child that carries a Fruit. The tiles are
 * children of this component's own node, so the tree itself is the record of what is left.
 */
#include "tiles/linkup/MapEditorRoot.h"

#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "tiles/linkup/CountdownTimer.h"
#include "tiles/linkup/DrawLine.h"
#include "tiles/linkup/Fruit.h"
#include "tiles/linkup/JudgeManager.h"
#include "tiles/linkup/MapManager.h"

bool MapEditorRoot::ExportMapToFile() const {
    Linkup::BoardFile board;
    if (auto* judge = Scripts::JudgeManager::Instance()) {
        board.score1 = judge->score1;
        board.score2 = judge->score2;
        board.score3 = judge->score3;
    }
    // The file holds whole seconds: 57.8 is saved as 57, and an expired clock as 0.
    board.seconds = CountdownTimer::second > 0.0f ? static_cast<int>(CountdownTimer::second) : 0;
    board.score = DrawLine::score;
    board.level = MapManager::levelNum;
    for (engine::Node* child : GetNode().Children()) {
        if (auto* tile = child->GetComponent<Scripts::Base::Fruit>()) {
            board.tiles.push_back({tile->Value, child->Name(), tile->X, tile->Y, tile->H});
        }
    }
    const auto path = engine::Files::DataPath(Linkup::kResumeFileName);
    if (!path || !engine::Files::WriteAtomic(*path, Linkup::WriteResumeFile(board))) {
        engine::Log::Warning("resume file not written");
        return false;
    }
    // ReadResume in MapManager needs this flag as well as the file, and deletes a file found
    // without it.
    engine::Prefs::SetInt(MapManager::FlagKey(), 1);
    return true;
}

// Matches on x and y alone, so a tile on any layer of the cell counts.
bool MapEditorRoot::hasFruit(int x, int y) const {
    for (engine::Node* child : GetNode().Children()) {
        auto* tile = child->GetComponent<Scripts::Base::Fruit>();
        if (tile && tile->X == x && tile->Y == y) return true;
    }
    return false;
}
