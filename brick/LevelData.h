#pragma once
// The level records of the brick-breaker and their reader. A level is one
// JSON object: ball speed, tutorial, star time limits and a grid of at least
// 20 rows of 12 cells. Levels come from outside (the packaged table or the
// online level service), so the reader checks every field and refuses a
// level with a reason rather than guess.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Quon::DZK {

constexpr int kRows = 20;
constexpr int kCols = 12;

struct CellData {
    int BrickType = 0;
    int PropType = 0;
    std::string color;
    int BrickSprite = 0;
    bool hasBrick = false;
    bool hasPropFall = false;
    int hp = 10;
    bool isNoDie = false;
};

struct dataStruct {
    float BallSpeed = 10.0f;  // world units per second, after the /100 rule
    bool HasGuide = false;
    int GuideID = 0;
    std::optional<std::vector<int>> StarRank;
    std::vector<std::vector<CellData>> Map;  // kRows x kCols
};

// A level or the reason it was refused.
struct LevelRead {
    std::optional<dataStruct> level;
    std::string error;
};

// The table: level number to its record as JSON, read when asked for.
struct LevelTable {
    std::map<int64_t, nlohmann::json> levels;
};

class LevelReader {
public:
    // Above this a speed is in hundredths (850 plays at 8.5).
    static constexpr float kHundredthsAbove = 100.0f;

    static LevelRead ReadLevel(const nlohmann::json& record);
    static LevelRead ReadLevelText(const std::string& text);
    // A JSON object keyed by level numbers; nothing when the text is not one.
    static std::optional<LevelTable> ReadTable(const std::string& text, std::string* error = nullptr);
    static float SpeedOf(double raw) { return static_cast<float>(raw > kHundredthsAbove ? raw / 100.0 : raw); }
};

}  // namespace Quon::DZK
