/*
 * Joins the level tables with the player's progress and keeps track of the level being played.
 * StartLoadLevel reads the three tables and has to come first, since SetGameLevelData walks the
 * chapters' ranges to sum the stars. SetCurLevel then selects a level, and the reward, last-level
 * and next-level methods work from that selection. Chapter levels are found by position, level n
 * at index n - 1, and challenge levels by their number in a map.
 */
#include "foundation/LevelDataMgr.h"

#include "foundation/DataMgr.h"
#include "tablerules/LevelTableRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

constexpr const char* kBigLevelTable = "Common/CSV/Common_BigLevel";
constexpr const char* kLevelTable = "Common/CSV/Common_Level";
constexpr const char* kRankLevelTable = "Common/CSV/Common_RankLevel";

// Called before any cell is read, because the readers index the row directly. The message names
// the row by its first cell, or by nothing when the row is empty.
void RequireCells(const CsvRow& row, size_t count, const char* table) {
    if (row.size() < count) {
        throw std::out_of_range(
            fmt::format("{}: row {} has {} cells, needs {}", table, row.empty() ? "" : row[0], row.size(), count));
    }
}

LevelDataMgr::BigLevelData ReadBigLevel(const CsvRow& row) {
    RequireCells(row, 9, kBigLevelTable);
    LevelDataMgr::BigLevelData data;
    data.BigLevel = NumberMgr::GetNewInt(row[0]);
    data.MinLevel = NumberMgr::GetNewInt(row[1]);
    data.MaxLevel = NumberMgr::GetNewInt(row[2]);
    data.BigLevelName = row[3];
    data.UnLockStars = NumberMgr::GetNewInt(row[4]);
    data.ImageName = row[5];
    data.AllPage = NumberMgr::GetNewInt(row[6]);
    data.AllStars = NumberMgr::GetNewInt(row[7]);
    data.AllStarsReward = NumberMgr::GetRewardList(row[8]);
    return data;
}

// Serves both the chapter and the challenge table, which share one column layout; `table` serves
// the error text.
LevelDataMgr::LevelData ReadLevel(const CsvRow& row, bool challenge, const char* table) {
    RequireCells(row, 8, table);
    LevelDataMgr::LevelData data;
    data.HallLevel = NumberMgr::GetNewInt(row[0]);
    data.GameType = NumberMgr::GetNewInt(row[1]);
    data.GameLevel = NumberMgr::GetNewInt(row[2]);
    data.Cost = NumberMgr::GetNewInt(row[3]);
    data.FirstPass = NumberMgr::GetRewardList(row[4]);
    data.RewardList = NumberMgr::GetRewardList(row[5]);
    data.BigLevel = NumberMgr::GetNewInt(row[6]);
    data.SmallLevel = NumberMgr::GetNewInt(row[7]);
    // Chapter 3, small level 12 shows as "3-12" in a chapter and as "12" among the challenges.
    data.LevelText = challenge ? std::to_string(data.SmallLevel)
                               : std::to_string(data.BigLevel) + "-" + std::to_string(data.SmallLevel);
    // Both names follow from the game type and have no column in the table.
    data.GameName = LevelDataMgr::GetGameName(data.GameType);
    data.SceneName = LevelDataMgr::GetGameSceneName(data.GameType);
    return data;
}

// Star sums are kept in 64 bits and cut to the int range here, so 3000000000 becomes 2147483647
// instead of wrapping.
int SaturatedInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

tablerules::LevelRow RuleRow(const LevelDataMgr::LevelData& l) {
    // Filled by position, so the order must follow the fields of tablerules::LevelRow.
    return {l.HallLevel, l.GameType, l.GameLevel, l.Cost, l.FirstPass, l.RewardList, l.BigLevel, l.SmallLevel};
}

}  // namespace

// Empties the tables as well as the progress; the empty lists make the next StartLoadLevel read
// the files again.
void LevelDataMgr::Reset() {
    isDZK = false;
    IsNextLevel = false;
    BigLevelList.clear();
    GameLevelList.clear();
    GameLevelDataList.clear();
    RankLevelDic.clear();
    RankLevelDataDic.clear();
    BigStarsList.clear();
    AllBigStars = 0;
    curBigLevel = 0;
    curLevel = 0;
}

// Each table is read while its container is empty, so repeated calls cost no second read of a
// filled one. Short rows and repeated challenge levels end the load with an exception.
void LevelDataMgr::StartLoadLevel() {
    if (BigLevelList.empty()) {
        DataMgr::ForEachDataRow(DataMgr::ReadCSV(kBigLevelTable), [](const CsvRow& row) {
            BigLevelList.push_back(ReadBigLevel(row));
            // Keeps one star sum per chapter, at the same index as its row.
            BigStarsList.push_back(0);
        });
    }
    if (GameLevelList.empty()) {
        DataMgr::ForEachDataRow(DataMgr::ReadCSV(kLevelTable), [](const CsvRow& row) {
            GameLevelList.push_back(ReadLevel(row, false, kLevelTable));
        });
    }
    // Guarded by "already loaded" rather than by one id: a table without that
    // id would otherwise be read again at every hall start and fail on its
    // own repeated keys.
    if (RankLevelDic.empty()) {
        DataMgr::ForEachDataRow(DataMgr::ReadCSV(kRankLevelTable), [](const CsvRow& row) {
            LevelData data = ReadLevel(row, true, kRankLevelTable);
            // Copied out first, because `data` has been moved from by the time the error message
            // needs the number.
            const int id = data.HallLevel;
            if (!RankLevelDic.emplace(id, std::move(data)).second) {
                throw std::invalid_argument(fmt::format("{}: challenge level {} appears twice", kRankLevelTable, id));
            }
        });
    }
    // Runs on every call, including those that read nothing. The challenge table takes no part in
    // this check.
    CheckLoadedTables();
}

// Copies the two chapter tables into the rule checker's row types and turns its RuleError into
// std::invalid_argument for the caller. After a refusal the lists are empty, so the next
// StartLoadLevel reads both files again.
void LevelDataMgr::CheckLoadedTables() {
    std::vector<tablerules::ChapterRow> chapters;
    for (const BigLevelData& c : BigLevelList) chapters.push_back({c.BigLevel, c.MinLevel, c.MaxLevel, c.AllStarsReward});
    std::vector<tablerules::LevelRow> levels;
    for (const LevelData& l : GameLevelList) levels.push_back(RuleRow(l));
    try {
        tablerules::CheckChapterTables(chapters, levels);
    } catch (const tablerules::RuleError& e) {
        // Nothing of a refused pair stays: the hall would walk its ranges.
        BigLevelList.clear();
        BigStarsList.clear();
        GameLevelList.clear();
        throw std::invalid_argument(fmt::format("level tables refused: {}", e.what()));
    }
}

// Replaces the whole progress list and recounts the stars. A chapter covering levels 1 to 3 with
// 3, 2 and 0 stars gets 5; levels past the end of the list add nothing.
void LevelDataMgr::SetGameLevelData(std::vector<Hall_Net::Game_Level_Data> list) {
    GameLevelDataList = std::move(list);
    BigStarsList.resize(BigLevelList.size(), 0);
    AllBigStars = 0;
    int64_t all = 0;
    for (size_t c = 0; c < BigLevelList.size(); ++c) {
        int64_t sum = 0;
        // The 64-bit counter can step past a MaxLevel equal to the largest int, where an int would
        // overflow and the loop would not end properly.
        for (int64_t level = BigLevelList[c].MinLevel; level <= BigLevelList[c].MaxLevel; ++level) {
            if (const auto* progress = Progress(static_cast<int>(level))) sum += progress->stars;
        }
        BigStarsList[c] = SaturatedInt(sum);
        // Adds the uncut sum, so the total is limited once, at the end.
        all += sum;
    }
    AllBigStars = SaturatedInt(all);
}

void LevelDataMgr::SetRankLevelData(const std::vector<Hall_Net::Rank_Level_Data>& list) {
    // Merges by level number, unlike the chapter list: a known level is overwritten, a new one
    // added, and levels absent from `list` keep their earlier progress. The last of repeated
    // entries wins.
    for (const auto& element : list) RankLevelDataDic[element.level_id] = element;
}

void LevelDataMgr::SetCurLevel(int level) {
    curLevel = level;
    // A challenge level leaves the selected chapter as it was. A chapter level missing from the
    // table throws out_of_range.
    if (!IsChallengeLevel(level)) curBigLevel = HallLevel(level).BigLevel;
}

const LevelDataMgr::LevelData& LevelDataMgr::GetLevelData() { return GetSelectLevelData(curLevel); }

// Decides where the player goes after a level, and reports through IsNextLevel whether curLevel
// moved on. Call it while the progress still shows the state before this play; with the new stars
// already stored, a first clear would look like a repeat and the player would not advance.
void LevelDataMgr::SetNextLevelData() {
    IsNextLevel = false;
    if (IsChallengeLevel(curLevel)) {
        // Asks the server's progress, not the table, so a challenge level without a progress entry
        // is not offered.
        if (RankLevelDataDic.count(curLevel + 1)) {
            IsNextLevel = true;
            curLevel += 1;
        }
        return;
    }
    const int next = curLevel + 1;
    // The existence test comes first because HallLevel throws for a level past the end of the
    // table.
    const bool nextInSameChapter =
        IsHaveLevel(next) && HallLevel(next).BigLevel == HallLevel(curLevel).BigLevel;
    if (!nextInSameChapter) {
        // Chapters count from 1, so 0 selects none. If level 10 closes its chapter, curLevel stays
        // 10 and IsNextLevel stays false.
        curBigLevel = 0;
        return;
    }
    // A level cleared before this play leaves the hall on the chapter's list.
    const auto* progress = Progress(curLevel);
    if (progress && progress->stars > 0) return;
    IsNextLevel = true;
    curLevel = next;
}

// A challenge level is last when no progress entry follows it, a chapter level when it ends its
// chapter, even if another chapter comes after.
bool LevelDataMgr::GetIsLastLevel() {
    if (IsChallengeLevel(curLevel)) return RankLevelDataDic.count(curLevel + 1) == 0;
    return curLevel == GetCurBigData().MaxLevel;
}

RewardList LevelDataMgr::GetLevelReward() {
    const LevelData& level = GetLevelData();
    int highScore = 0;
    if (IsChallengeLevel(curLevel)) {
        if (auto it = RankLevelDataDic.find(curLevel); it != RankLevelDataDic.end()) highScore = it->second.high_score;
    } else if (const auto* progress = Progress(curLevel)) {
        highScore = progress->high_score;
    }
    // A high score of 0 means never cleared and earns the first-pass reward; a level without
    // progress counts the same. The choice therefore depends on the score stored before the
    // current result is put in.
    return highScore != 0 ? level.RewardList : level.FirstPass;
}

std::string LevelDataMgr::GetGameName(int type) {
    switch (type) {
        case 4: return "消消乐";
        case 5: return "打砖块";
        case 6: return "连连看";
        case 7: return "Toffo";
        default: return "无";
    }
}

// An unknown type gives an empty scene name, where GetGameName gives a word that can be shown.
std::string LevelDataMgr::GetGameSceneName(int type) {
    switch (type) {
        case 4: return "Eliminate";
        case 5: return "DZK_Game";
        case 6: return "SpeedLinkup";
        case 7: return "Sheep";
        default: return "";
    }
}

const LevelDataMgr::BigLevelData& LevelDataMgr::GetBigData(int level) {
    // Numbers above 9999 are answered with the first chapter: 10000 reads index 0, while chapter 3
    // reads index 2. Zero, negative numbers and chapters beyond the table throw.
    const int chapter = level > 9999 ? 1 : level;
    if (chapter < 1 || chapter > GetBigLevelNum()) {
        throw std::out_of_range(fmt::format("no chapter {} (the table holds {})", level, GetBigLevelNum()));
    }
    return BigLevelList[static_cast<size_t>(chapter - 1)];
}

// Unlike GetBigData, says no to numbers above 9999, so a false here doesn't always mean that
// GetBigData would throw.
bool LevelDataMgr::GetIsHaveBig(int level) { return level >= 1 && level <= 9999 && level - 1 < GetBigLevelNum(); }

const LevelDataMgr::LevelData& LevelDataMgr::GetSelectLevelData(int level) {
    if (!IsChallengeLevel(level)) return HallLevel(level);
    // Uses find, since operator[] would insert an empty level for an unknown number. The reference
    // returned points into the loaded tables and must not be kept across Reset.
    auto it = RankLevelDic.find(level);
    if (it == RankLevelDic.end()) throw std::out_of_range(fmt::format("no challenge level {}", level));
    return it->second;
}

// Looks at the tables alone; a level that exists may still be locked, which GetUnlock tells.
bool LevelDataMgr::IsHaveLevel(int level) {
    if (IsChallengeLevel(level)) return RankLevelDic.count(level) != 0;
    return level >= 1 && static_cast<int>(GameLevelList.size()) >= level;
}

std::string LevelDataMgr::GetMaxLevel() {
    // Walks down from the top, so the first cleared level met is the highest, whatever gaps lie
    // below. With levels 1, 2 and 5 cleared it returns the text of level 5.
    for (int level = static_cast<int>(GameLevelList.size()); level >= 1; --level) {
        const auto* progress = Progress(level);
        if (progress && progress->high_score >= 1) return HallLevel(level).LevelText;
    }
    return "1-1";
}

int LevelDataMgr::GetBigLevelStars(int level) {
    if (level < 1 || level > static_cast<int>(BigStarsList.size())) {
        throw std::out_of_range(fmt::format("no chapter {} (the table holds {})", level, BigStarsList.size()));
    }
    return BigStarsList[static_cast<size_t>(level - 1)];
}

int LevelDataMgr::GetLevelStars(int level) {
    const auto* progress = Progress(level);
    return progress ? progress->stars : 0;
}

int LevelDataMgr::GetLevelScore(int level) {
    const auto* progress = Progress(level);
    return progress ? progress->high_score : 0;
}

// A level without progress counts as locked.
bool LevelDataMgr::GetUnlock(int level) {
    const auto* progress = Progress(level);
    return progress && progress->status == 1;
}

// Goes by position and ignores the entry's own level_id. The pointer is into GameLevelDataList and
// dies when SetGameLevelData replaces the list; nullptr means no progress is known, which callers
// treat as zero.
const Hall_Net::Game_Level_Data* LevelDataMgr::Progress(int level) {
    if (level < 1 || level > static_cast<int>(GameLevelDataList.size())) return nullptr;
    return &GameLevelDataList[static_cast<size_t>(level - 1)];
}

// Throws where Progress returns nullptr: progress may be absent, but asking for a level outside
// the table is an error.
const LevelDataMgr::LevelData& LevelDataMgr::HallLevel(int level) {
    if (level < 1 || level > static_cast<int>(GameLevelList.size())) {
        throw std::out_of_range(fmt::format("no hall level {} (the table holds {})", level, GameLevelList.size()));
    }
    return GameLevelList[static_cast<size_t>(level - 1)];
}
