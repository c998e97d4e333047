/*
 * Reads the level, challenge, chapter and prop tables from CSV text into typed rows and answers
 * lookups on them. Load reads the files and passes their text to FromTexts, which parses each row,
 * runs the shared rule check over levels and chapters, and then sorts props into game props and
 * system items. Bad input ends in an exception, so a caller gets either a full set of tables or
 * none. Levels and chapters are found by their position in the table, props by a linear search.
 */
#include "server/GameTables.h"

#include "tablerules/LevelTableRules.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>

namespace server {

namespace {

// Runs a row reader and turns its cell errors into a message naming the row.
template <typename Fn>
void ForEachDataRow(const CsvTable& table, const std::string& name, size_t minCells, Fn&& fn) {
    for (const auto& [index, row] : table.DataRows()) {
        try {
            // Extra cells are allowed, but a short row is refused here, before the row reader
            // indexes into it. Each caller's minimum must therefore cover the highest cell its
            // reader uses.
            if (row->size() < minCells) {
                throw CsvError(fmt::format("{} cells, {} needed", row->size(), minCells));
            }
            fn(*row);
        } catch (const std::exception& e) {
            throw TableError(fmt::format("{} row {}: {}", name, index, e.what()));
        }
    }
}

Level ReadLevel(const CsvRow& row) {
    Level level;
    // Both the level and the challenge table use this column order. The highest index is 7, which
    // matches the minimum of 8 cells passed by the callers.
    level.hallLevel = ParseIntCell(row[0]);
    level.gameType = ParseIntCell(row[1]);
    level.gameLevel = ParseIntCell(row[2]);
    level.cost = ParseIntCell(row[3]);
    level.firstPass = ParseRewardCell(row[4]);
    level.rewardList = ParseRewardCell(row[5]);
    level.bigLevel = ParseIntCell(row[6]);
    level.smallLevel = ParseIntCell(row[7]);
    return level;
}

bool IsGameType(int type) { return tablerules::IsGameType(type); }

std::vector<tablerules::LevelRow> RuleRows(const std::vector<Level>& levels) {
    std::vector<tablerules::LevelRow> rows;
    for (const Level& l : levels) {
        // The values are matched to LevelRow's fields by position, so the order here has to follow
        // that struct.
        rows.push_back({l.hallLevel, l.gameType, l.gameLevel, l.cost, l.firstPass, l.rewardList, l.bigLevel,
                        l.smallLevel});
    }
    return rows;
}

std::vector<tablerules::ChapterRow> RuleRows(const std::vector<Chapter>& chapters) {
    std::vector<tablerules::ChapterRow> rows;
    // Only these four chapter fields go into the shared check; names, images, pages and star
    // counts are not passed on.
    for (const Chapter& c : chapters) rows.push_back({c.bigLevel, c.minLevel, c.maxLevel, c.allStarsReward});
    return rows;
}

void Require(bool condition, const std::string& message) {
    if (!condition) throw TableError(message);
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TableError("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

GameTables GameTables::Load(const std::filesystem::path& assetsDir) {
    const std::filesystem::path dir = assetsDir / "Common" / "CSV";
    // The texts are temporaries that live until FromTexts returns, which is long enough for the
    // views it takes. FromTexts must copy whatever it keeps.
    return FromTexts(ReadText(dir / "Common_BigLevel.csv"), ReadText(dir / "Common_Level.csv"),
                     ReadText(dir / "Common_RankLevel.csv"), ReadText(dir / "Common_PropTable.csv"));
}

GameTables GameTables::FromTexts(std::string_view bigLevel, std::string_view level,
                                 std::string_view rankLevel, std::string_view propTable) {
    GameTables tables;

    ForEachDataRow(CsvTable::Parse(level), "Common_Level", 8,
                   [&](const CsvRow& row) { tables.levels_.push_back(ReadLevel(row)); });
    ForEachDataRow(CsvTable::Parse(rankLevel), "Common_RankLevel", 8,
                   [&](const CsvRow& row) { tables.challenges_.push_back(ReadLevel(row)); });
    ForEachDataRow(CsvTable::Parse(bigLevel), "Common_BigLevel", 9, [&](const CsvRow& row) {
        Chapter c;
        c.bigLevel = ParseIntCell(row[0]);
        c.minLevel = ParseIntCell(row[1]);
        c.maxLevel = ParseIntCell(row[2]);
        c.name = row[3];
        c.unlockStars = ParseIntCell(row[4]);
        c.imageName = row[5];
        c.allPage = ParseIntCell(row[6]);
        c.allStars = ParseIntCell(row[7]);
        c.allStarsReward = ParseRewardCell(row[8]);
        tables.chapters_.push_back(c);
    });
    // The client checks the same rules when it loads the same tables.
    try {
        // This runs once all three lists are complete, because the check takes chapters, levels
        // and challenges together.
        tablerules::CheckTables(RuleRows(tables.chapters_), RuleRows(tables.levels_), RuleRows(tables.challenges_));
    } catch (const tablerules::RuleError& e) {
        throw TableError(e.what());
    }

    std::set<int> ids;
    std::set<std::string> keys;
    ForEachDataRow(CsvTable::Parse(propTable), "Common_PropTable", 7, [&](const CsvRow& row) {
        Prop p;
        p.id = ParseIntCell(row[0]);
        p.gameId = ParseIntCell(row[1]);
        p.itemName = row[2];
        p.introduce = row[3];
        p.isUse = ParseFlagCell(row[4]);
        p.imageName = row[5];
        p.key = row[6];
        // An empty key marks a game prop, which needs a unique id and a valid game. A row with a
        // key is a system item and is unique by key only, so its id may repeat one used elsewhere.
        if (p.key.empty()) {
            Require(ids.insert(p.id).second, fmt::format("Common_PropTable: prop {} repeated", p.id));
            Require(IsGameType(p.gameId), fmt::format("Common_PropTable: prop {} needs a game 4..7", p.id));
            tables.gameProps_.push_back(p);
        } else {
            Require(keys.insert(p.key).second, "Common_PropTable: key " + p.key + " repeated");
            tables.systemItems_.push_back(p);
        }
    });
    // Checked after the last row, since the coupon may stand anywhere in the table.
    Require(tables.FindSystemItem(kCouponKey) != nullptr, "Common_PropTable must hold the key tiaozhanquan");
    return tables;
}

const Level* GameTables::FindLevel(int levelId) const {
    if (IsChallengeId(levelId)) {
        // Challenges are numbered from kFirstChallengeLevel, so that id maps to index 0. The range
        // is tested while the index is still signed, because a negative value cast to size_t would
        // become huge.
        const int index = levelId - kFirstChallengeLevel;
        if (index < 0 || index >= static_cast<int>(challenges_.size())) return nullptr;
        return &challenges_[static_cast<size_t>(index)];
    }
    if (levelId < 1 || levelId > static_cast<int>(levels_.size())) return nullptr;
    // Ids start at 1 and the row's own hallLevel is not compared, so level 5 is simply the fifth
    // row. The pointer refers into the table and is valid only as long as the tables are.
    return &levels_[static_cast<size_t>(levelId - 1)];
}

const Chapter* GameTables::FindChapter(int bigLevel) const {
    // Chapter numbers work the same way: 1 is the first row, and 0 or a number past the last row
    // gives nullptr.
    if (bigLevel < 1 || bigLevel > static_cast<int>(chapters_.size())) return nullptr;
    return &chapters_[static_cast<size_t>(bigLevel - 1)];
}

const Prop* GameTables::FindGameProp(int id) const {
    // System items are not searched, even if one has the same id.
    for (const Prop& p : gameProps_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

const Prop* GameTables::FindSystemItem(const std::string& key) const {
    for (const Prop& p : systemItems_) {
        if (p.key == key) return &p;
    }
    return nullptr;
}

std::string LevelText(const Level& level) {
    // A challenge shows only its small level, such as 7, while an ordinary level in chapter 3
    // shows 3-7.
    if (IsChallengeId(level.hallLevel)) return std::to_string(level.smallLevel);
    return fmt::format("{}-{}", level.bigLevel, level.smallLevel);
}

// There is no upper bound, so an id past the last challenge still counts as one, and FindLevel
// then returns nullptr for it.
bool IsChallengeId(int levelId) { return levelId >= kFirstChallengeId; }

}  // namespace server
