/*
 * Turns level JSON into checked dataStruct values. ReadLevel runs the field readers in turn; they
 * throw Refused with a reason at the first bad value, and ReadLevel catches it, so callers get a
 * LevelRead holding either the level or the error text. ReadLevelText parses first and then uses
 * ReadLevel, while ReadTable only splits a table into records by number and leaves their contents
 * unchecked.
 */
#include "brick/LevelData.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace Quon::DZK {
namespace {

using nlohmann::json;

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An explicit null counts the same as an absent field, so either one leads to the caller's
// fallback or refusal. The pointer reaches into `object` and is good only while that lives.
const json* Field(const json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

bool ReadBool(const json& object, const char* name, bool fallback) {
    const json* value = Field(object, name);
    if (!value) return fallback;
    if (!value->is_boolean()) throw Refused(fmt::format("{} is not true or false", name));
    return value->get<bool>();
}

// A missing field takes `fallback`; without one it is refused.
int ReadInt(const json& object, const char* name, std::optional<int> fallback, int low, int high) {
    const json* value = Field(object, name);
    if (!value) {
        if (!fallback) throw Refused(fmt::format("{} is missing", name));
        return *fallback;
    }
    // Only JSON integers pass: 5 is accepted, while 5.0 and "5" are refused.
    if (!value->is_number_integer()) throw Refused(fmt::format("{} is not a whole number", name));
    const int64_t n = value->get<int64_t>();
    // Compared in 64 bits before the cast, since 4294967297 narrowed to int first would look like
    // 1.
    if (n < low || n > high) throw Refused(fmt::format("{} {} is outside {} to {}", name, n, low, high));
    return static_cast<int>(n);
}

CellData ReadCell(const json& cell, int row, int col) {
    if (!cell.is_object()) throw Refused(fmt::format("cell ({}, {}) is not an object", col, row));
    CellData out;
    try {
        out.hasBrick = ReadBool(cell, "hasBrick", false);
        // A cell without a brick ends here with the struct's defaults, so bad values in its other
        // fields do not refuse the level.
        if (!out.hasBrick) return out;
        out.BrickType = ReadInt(cell, "BrickType", 0, 0, 11);
        out.PropType = ReadInt(cell, "PropType", 0, 0, 6);
        out.BrickSprite = ReadInt(cell, "BrickSprite", 0, 0, 7);
        out.hasPropFall = ReadBool(cell, "hasPropFall", false);
        out.isNoDie = ReadBool(cell, "isNoDie", false);
        out.hp = ReadInt(cell, "hp", std::nullopt, 1, 1000000);
        // A color that is not a string is dropped without a refusal, and the cell keeps an empty
        // color.
        if (const json* color = Field(cell, "color"); color && color->is_string()) out.color = color->get<std::string>();
    } catch (const Refused& e) {
        throw Refused(fmt::format("cell ({}, {}): {}", col, row, e.what()));
    }
    return out;
}

std::vector<std::vector<CellData>> ReadMap(const json& record) {
    const json* map = Field(record, "Map");
    if (!map || !map->is_array()) throw Refused("Map is missing");
    // Extra rows are ignored: a map of 25 rows keeps rows 0 to 19. Extra cells in a row are
    // dropped the same way.
    if (map->size() < kRows) throw Refused(fmt::format("Map has {} rows, fewer than {}", map->size(), kRows));
    std::vector<std::vector<CellData>> out(kRows);
    for (int y = 0; y < kRows; ++y) {
        const json& row = (*map)[y];
        if (!row.is_array() || row.size() < kCols) throw Refused(fmt::format("row {} has fewer than {} cells", y, kCols));
        out[y].reserve(kCols);
        for (int x = 0; x < kCols; ++x) out[y].push_back(ReadCell(row[x], y, x));
    }
    return out;
}

std::optional<std::vector<int>> ReadStarRank(const json& record) {
    const json* rank = Field(record, "StarRank");
    // No list gives nullopt, but an empty list gives an empty vector, so the two stay distinct.
    if (!rank) return std::nullopt;
    if (!rank->is_array()) throw Refused("StarRank is not a list");
    std::vector<int> out;
    for (const json& limit : *rank) {
        if (!limit.is_number_integer()) throw Refused("StarRank holds a value that is not a whole number");
        const int64_t seconds = limit.get<int64_t>();
        if (seconds < 1 || seconds > 100000) throw Refused(fmt::format("StarRank limit {} is out of range", seconds));
        // Equal limits are refused too: 30, 60, 60 fails at the third value.
        if (!out.empty() && seconds <= out.back()) throw Refused("StarRank is not ascending");
        out.push_back(static_cast<int>(seconds));
    }
    return out;
}

float ReadSpeed(const json& record) {
    const json* speed = Field(record, "BallSpeed");
    if (!speed || !speed->is_number()) throw Refused("BallSpeed is missing");
    const double raw = speed->get<double>();
    const float played = LevelReader::SpeedOf(raw);
    // The range applies to the converted speed: 850 gives 8.5 and passes, 10100 gives 101 and
    // fails. The isfinite tests are needed because NaN makes both comparisons false.
    if (!std::isfinite(raw) || !std::isfinite(played) || played < 1.0f || played > 100.0f) {
        throw Refused("BallSpeed is outside 1 to 100");
    }
    return played;
}

// A level needs something a ball can break, or it can never be won.
void CheckWinnable(const std::vector<std::vector<CellData>>& map) {
    // One brick of a type other than 1, anywhere in the grid, is enough.
    for (const auto& row : map)
        for (const CellData& cell : row)
            if (cell.hasBrick && cell.BrickType != 1) return;
    throw Refused("no brick a ball can break");
}

}  // namespace

LevelRead LevelReader::ReadLevel(const json& record) {
    LevelRead out;
    try {
        if (!record.is_object()) throw Refused("the level is not an object");
        dataStruct level;
        level.BallSpeed = ReadSpeed(record);
        level.HasGuide = ReadBool(record, "HasGuide", false);
        // The tutorial number only matters when there is a tutorial.
        level.GuideID = ReadInt(record, "GuideID", 0, level.HasGuide ? 0 : INT32_MIN, level.HasGuide ? 5 : INT32_MAX);
        level.StarRank = ReadStarRank(record);
        level.Map = ReadMap(record);
        CheckWinnable(level.Map);
        // Set only after the last check, so a refusal never leaves a half-filled level beside the
        // error.
        out.level = std::move(level);
    } catch (const Refused& e) {
        out.error = e.what();
    } catch (const json::exception& e) {
        out.error = e.what();
    }
    return out;
}

LevelRead LevelReader::ReadLevelText(const std::string& text) {
    // With exceptions switched off, bad text yields a discarded value instead of a throw.
    const json record = json::parse(text, nullptr, false);
    if (record.is_discarded()) return {std::nullopt, "the level is not JSON"};
    return ReadLevel(record);
}

std::optional<LevelTable> LevelReader::ReadTable(const std::string& text, std::string* error) {
    json table = json::parse(text, nullptr, false);
    auto fail = [error](const std::string& why) -> std::optional<LevelTable> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (table.is_discarded() || !table.is_object()) return fail("the level table is not a JSON object");
    LevelTable out;
    for (auto& [key, record] : table.items()) {
        size_t used = 0;
        int64_t number = 0;
        try {
            number = std::stoll(key, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoll stops at the first character it cannot use: "12a" uses 2 of 3 characters and is
        // refused. A key too large for the type throws and is refused here as well.
        if (used == 0 || used != key.size()) return fail("level key \"" + key + "\" is not a number");
        out.levels[number] = std::move(record);
    }
    return out;
}

}  // namespace Quon::DZK
