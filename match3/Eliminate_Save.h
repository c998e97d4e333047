#pragma once
// The level file and the save file of a match-3 board: their records, strict
// readers that refuse anything a board could not be built from, and the
// writers. Both files are JSON under the match-3 cipher key.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Eliminate_Save {

inline constexpr int kCells = 64;

// A level as the level file gives it (cells listed row 0 first, row 0 at the bottom).
struct MapData {
    std::vector<int> mapList;
    std::vector<int> typeList;
    std::vector<int> terrainList;
    int numberOfSteps = 0;
    std::string eliminateType;
    std::vector<int> scoreList{1000, 2000, 3000};
};

struct Eliminate_Save_TypeData {
    int Row = 0;
    int Col = 0;
    int Type = 0;
    bool operator==(const Eliminate_Save_TypeData&) const = default;
};

struct Eliminate_SaveData {
    std::vector<Eliminate_Save_TypeData> typeList;
    std::vector<Eliminate_Save_TypeData> terrainList;
    int numberOfSteps = 0;
    std::string eliminateType;
    int score = 0;
    // Whose game and which level; absent in older files.
    std::optional<std::string> uid;
    std::optional<int> level;
};

struct Target {
    int id = 0;
    int num = 0;
    bool operator==(const Target&) const = default;
};

// A reader's answer: the record, or why it was refused.
template <typename T>
struct ReadResult {
    std::optional<T> value;
    std::string error;
};

bool IsBlockId(int id);
bool IsTerrainId(int id);
// "id-count~id-count": ids of blocks or terrain, counts at least `minCount`.
std::optional<std::vector<Target>> ParseTargets(std::string_view text, int minCount = 1);
std::string TargetText(const std::vector<Target>& targets);

ReadResult<MapData> ReadLevel(std::string_view json);
std::string WriteLevel(const MapData& level);

// Checks the shape only; whether it fits the board is the restore's business.
ReadResult<Eliminate_SaveData> ReadSave(std::string_view json);
std::string WriteSave(const Eliminate_SaveData& save);

}  // namespace Eliminate_Save
