#pragma once
// The link-up board: grid constants, cell positions, the occupancy map with
// its empty ring, and the board build from the level file or the resume file.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"
#include "tiles/LinkJudge.h"
#include "tiles/LinkupLevelFile.h"

#include <optional>
#include <string>
#include <vector>

namespace Scripts::Base {
class Fruit;
}

class MapManager : public engine::Component {
public:
    static constexpr int RowNum = Linkup::kRows;
    static constexpr int ColumNum = Linkup::kColumns;
    static constexpr float XMove = 110, YMove = 110, XMoveX = -380, YMoveY = 480;
    static constexpr int Angle = 89;
    static inline Linkup::OccupancyGrid TestMap = Linkup::OccupancyGrid::Full();
    static inline int levelNum = 0;

    static engine::Vec3 TilePosition(int x, int y, int h);
    static engine::Vec3 CornerPosition(int x, int y);
    static std::string TileName(int x, int y, int h);
    // The interrupted-game flag key ("Game_IsLoad" after the user id).
    static std::string FlagKey();

    void Start() override;
    bool WantsUpdate() const override { return false; }

    void InitAllMap();
    // False when the level file is missing or malformed (the player is told
    // and taken back to the hall).
    bool BuildMap();
    void ChangeMap();
    void CleanBlankSpace();

    engine::Node& Maps() const;
    // The tiles on the board, in child order.
    std::vector<Scripts::Base::Fruit*> Tiles() const;
    // Takes a tile off the board now (it stops counting as a child at once).
    void RemoveNow(engine::Node& tile) const;
    // Bumped by every board build, so a removal started on an old board stops.
    int Generation() const { return generation_; }
    bool Resumed() const { return resumed_; }

    static void Reset();
    static inline const engine::ProcessState::Registration processState_{"MapManager", &Reset};

private:
    std::optional<Linkup::BoardFile> ReadLevel(int gameLevel);
    std::optional<Linkup::BoardFile> ReadResume(const Linkup::BoardFile& level);
    void CreateTile(const Linkup::TileRow& row);
    void FailLevel(const std::string& why);

    int generation_ = 0;
    bool resumed_ = false;
    bool failed_ = false;
};
