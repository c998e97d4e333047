/*
 * Turns level and save records into JSON text and back. A reader parses the text, pulls fields
 * through helpers that answer nullopt for a missing or mistyped value, checks ranges, and moves
 * the result into a record; the first check that fails ends the read with a reason and no record.
 * The writers check nothing and put out the same keys the readers look for. Goals travel as one
 * string in both formats, so both readers share ParseTargets, each with its own lowest count.
 */
#include "match3/Eliminate_Save.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <climits>

namespace Eliminate_Save {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

constexpr int kMaxSteps = 999;
constexpr int kMaxCount = 999;

// Floating-point numbers are refused even when whole, so 3.0 does not count. The value is taken as
// long long first, so 3000000000 is seen to exceed INT_MAX and is refused instead of being
// narrowed to some other int.
std::optional<int> IntOf(const Json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    const auto n = v.get<long long>();
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
}

std::optional<Json> ParseObject(std::string_view text) {
    // The third argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next line refuses along with arrays and bare values.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

// The length must match exactly and one bad element refuses the whole list, so callers can index
// the result up to size without further checks.
std::optional<std::vector<int>> IntList(const Json& j, const char* key, size_t size) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != size) return std::nullopt;
    std::vector<int> out;
    for (const Json& v : *it) {
        const auto n = IntOf(v);
        if (!n) return std::nullopt;
        out.push_back(*n);
    }
    return out;
}

std::optional<int> IntField(const Json& j, const char* key) {
    const auto it = j.find(key);
    // A missing key and a value that is no int both end as nullopt; ReadSave tells them apart for
    // "level" by asking contains first.
    return it == j.end() ? std::nullopt : IntOf(*it);
}

std::optional<std::string> TextField(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<int> Number(std::string_view text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // "12x". It does accept a minus sign, which leaves negative counts to the caller.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return n;
}

// The first fault of the cell lists, or empty.
std::string CellFault(const MapData& level) {
    // Cells are stored row by row, eight to a row, so index 10 is reported as cell 1,2. The lists
    // must already hold kCells entries.
    int cells = 0;
    for (int i = 0; i < kCells; ++i) {
        const std::string at = " at cell " + std::to_string(i / 8) + "," + std::to_string(i % 8);
        const int map = level.mapList[i], type = level.typeList[i], terrain = level.terrainList[i];
        if (map < 0) return "negative mapList entry" + at;
        if (type != 0 && !IsBlockId(type)) return "unknown block id " + std::to_string(type) + at;
        // Terrain values from 0 to 1000 pass as no terrain, even on a hole.
        if (terrain > 1000 && !IsTerrainId(terrain)) return "unknown terrain id " + std::to_string(terrain) + at;
        if (terrain < 0) return "negative terrain id" + at;
        if (map == 0 && type != 0) return "block on a hole" + at;
        if (map == 0 && terrain > 1000) return "terrain on a hole" + at;
        if (map > 0) ++cells;
    }
    return cells == 0 ? "the board has no cell" : "";
}

// The order of the entries is kept, because the restore matches them to board objects by index.
std::optional<std::vector<Eliminate_Save_TypeData>> Entries(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() > 1000) return std::nullopt;
    std::vector<Eliminate_Save_TypeData> out;
    for (const Json& e : *it) {
        if (!e.is_object()) return std::nullopt;
        const auto row = IntField(e, "Row"), col = IntField(e, "Col"), type = IntField(e, "Type");
        if (!row || !col || !type) return std::nullopt;
        out.push_back({*row, *col, *type});
    }
    return out;
}

Ordered EntriesJson(const std::vector<Eliminate_Save_TypeData>& list) {
    Ordered out = Ordered::array();
    // A braced list of pairs that start with a string becomes a JSON object, so each entry is
    // written with named fields.
    for (const auto& e : list) out.push_back(Ordered{{"Row", e.Row}, {"Col", e.Col}, {"Type", e.Type}});
    return out;
}

template <typename T>
ReadResult<T> Refuse(std::string why) {
    return {std::nullopt, std::move(why)};
}

}  // namespace

bool IsBlockId(int id) { return id >= 2001 && id <= 2010; }
bool IsTerrainId(int id) { return id >= 1001 && id <= 1008; }

std::optional<std::vector<Target>> ParseTargets(std::string_view text, int minCount) {
    std::vector<Target> out;
    // For "2001-5~1003-2" the first round takes "2001-5" and leaves "1003-2"; the second finds no
    // tilde, takes the rest and empties text, which ends the loop.
    while (!text.empty()) {
        const size_t tilde = text.find('~');
        const std::string_view pair = text.substr(0, tilde);
        text = tilde == std::string_view::npos ? std::string_view{} : text.substr(tilde + 1);
        // Without this check "2001-5~" would end the loop as one valid goal.
        if (tilde != std::string_view::npos && text.empty()) return std::nullopt;
        // The split is at the first dash, so "2001--3" gives the count -3, which the range check
        // refuses for a minCount of 0 or 1.
        const size_t dash = pair.find('-');
        if (dash == std::string_view::npos) return std::nullopt;
        const auto id = Number(pair.substr(0, dash));
        const auto num = Number(pair.substr(dash + 1));
        if (!id || !num || (!IsBlockId(*id) && !IsTerrainId(*id))) return std::nullopt;
        if (*num < minCount || *num > kMaxCount) return std::nullopt;
        for (const Target& t : out) {
            if (t.id == *id) return std::nullopt;
        }
        out.push_back({*id, *num});
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::string TargetText(const std::vector<Target>& targets) {
    std::string out;
    for (const Target& t : targets) {
        if (!out.empty()) out += '~';
        out += std::to_string(t.id) + "-" + std::to_string(t.num);
    }
    return out;
}

ReadResult<MapData> ReadLevel(std::string_view json) {
    const auto j = ParseObject(json);
    if (!j) return Refuse<MapData>("not a JSON object");
    MapData level;
    auto map = IntList(*j, "mapList", kCells), types = IntList(*j, "typeList", kCells),
         terrain = IntList(*j, "terrainList", kCells);
    if (!map || !types || !terrain) return Refuse<MapData>("mapList, typeList and terrainList need 64 whole numbers each");
    level.mapList = std::move(*map);
    level.typeList = std::move(*types);
    level.terrainList = std::move(*terrain);
    // Must follow the size check above, since CellFault indexes the three lists directly.
    if (std::string fault = CellFault(level); !fault.empty()) return Refuse<MapData>(fault);
    const auto steps = IntField(*j, "numberOfSteps");
    if (!steps || *steps < 1 || *steps > kMaxSteps) return Refuse<MapData>("numberOfSteps must be 1 to 999");
    level.numberOfSteps = *steps;
    const auto targets = TextField(*j, "eliminateType");
    if (!targets || !ParseTargets(*targets)) return Refuse<MapData>("bad eliminateType");
    level.eliminateType = *targets;
    // An absent scoreList keeps the default thresholds of MapData; one that is present but wrong
    // refuses the level. Equal neighbours such as 1000, 1000, 3000 are wrong too.
    if (j->contains("scoreList")) {
        const auto scores = IntList(*j, "scoreList", 3);
        if (!scores || (*scores)[0] <= 0 || (*scores)[1] <= (*scores)[0] || (*scores)[2] <= (*scores)[1]) {
            return Refuse<MapData>("scoreList must be three ascending positive thresholds");
        }
        level.scoreList = *scores;
    }
    return {std::move(level), {}};
}

std::string WriteLevel(const MapData& level) {
    // The ordered type keeps the keys as listed here; plain Json would sort them by name.
    const Ordered j{{"mapList", level.mapList},
                    {"typeList", level.typeList},
                    {"terrainList", level.terrainList},
                    {"numberOfSteps", level.numberOfSteps},
                    {"eliminateType", level.eliminateType},
                    {"scoreList", level.scoreList}};
    return j.dump();
}

ReadResult<Eliminate_SaveData> ReadSave(std::string_view json) {
    const auto j = ParseObject(json);
    if (!j) return Refuse<Eliminate_SaveData>("not a JSON object");
    Eliminate_SaveData save;
    auto blocks = Entries(*j, "typeList"), terrain = Entries(*j, "terrainList");
    if (!blocks || !terrain) return Refuse<Eliminate_SaveData>("bad typeList or terrainList");
    for (const auto& b : *blocks) {
        // Blocks may have row 8, one above the board's rows 0 to 7, because a block waiting in the
        // spawn row is saved as well. Terrain may not.
        if (b.Row < 0 || b.Row > 8 || b.Col < 0 || b.Col > 7 || !IsBlockId(b.Type)) {
            return Refuse<Eliminate_SaveData>("bad block entry");
        }
    }
    for (const auto& t : *terrain) {
        // Type 1000 marks a terrain object that is gone; GetTerrainSave writes it to hold the
        // place in the list.
        if (t.Row < 0 || t.Row > 7 || t.Col < 0 || t.Col > 7 || (t.Type != 1000 && !IsTerrainId(t.Type))) {
            return Refuse<Eliminate_SaveData>("bad terrain entry");
        }
    }
    save.typeList = std::move(*blocks);
    save.terrainList = std::move(*terrain);
    const auto steps = IntField(*j, "numberOfSteps"), score = IntField(*j, "score");
    const auto targets = TextField(*j, "eliminateType");
    if (!steps || *steps < 0 || *steps > kMaxSteps || !score || *score < 0) {
        return Refuse<Eliminate_SaveData>("bad numberOfSteps or score");
    }
    // The minimum is 0 here, not 1 as in a level, so a goal with nothing left to clear can stay in
    // the list.
    if (!targets || !ParseTargets(*targets, 0)) return Refuse<Eliminate_SaveData>("bad eliminateType");
    save.numberOfSteps = *steps;
    save.score = *score;
    save.eliminateType = *targets;
    if (const auto uid = j->find("uid"); uid != j->end()) {
        if (!uid->is_string()) return Refuse<Eliminate_SaveData>("bad uid");
        save.uid = uid->get<std::string>();
    }
    if (j->contains("level")) {
        save.level = IntField(*j, "level");
        if (!save.level) return Refuse<Eliminate_SaveData>("bad level");
    }
    return {std::move(save), {}};
}

std::string WriteSave(const Eliminate_SaveData& save) {
    Ordered j{{"typeList", EntriesJson(save.typeList)},
              {"terrainList", EntriesJson(save.terrainList)},
              {"numberOfSteps", save.numberOfSteps},
              {"eliminateType", save.eliminateType},
              {"score", save.score}};
    // Left out when unset: a null in its place would make ReadSave refuse the text, while a
    // missing key reads back as unset.
    if (save.uid) j["uid"] = *save.uid;
    if (save.level) j["level"] = *save.level;
    return j.dump();
}

}  // namespace Eliminate_Save
