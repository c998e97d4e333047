/*
 * Checks the level, challenge and chapter tables row by row and throws RuleError at the first
 * broken rule, so a normal return means the given rows passed. CheckTables runs the chapter and
 * level checks first, then the challenge ones, and the table functions pass a row's index as the
 * count of rows accepted before it. Levels come before chapters because a chapter is measured
 * against the level count, and the closing pass over the levels indexes chapters already known to
 * run on without gaps. No state is kept between calls.
 */
#include "tablerules/LevelTableRules.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>

namespace tablerules {
namespace {

// The message arrives as a finished string, so callers pay for building it even when the condition
// holds.
void Require(bool condition, const std::string& message) {
    if (!condition) throw RuleError(message);
}

void CheckCommon(const LevelRow& level, const std::string& where) {
    Require(IsGameType(level.gameType), where + ": GameType must be 4..7");
    Require(level.cost >= 0, where + ": Cost must not be negative");
    for (int amount : level.firstPass) Require(amount >= 0, where + ": negative FirstPass");
    for (int amount : level.rewardList) Require(amount >= 0, where + ": negative RewardList");
}

}  // namespace

bool IsGameType(int type) { return type >= 4 && type <= 7; }

void CheckLevel(const LevelRow& level, std::size_t levelsBefore) {
    const std::string where = fmt::format("Common_Level level {}", level.hallLevel);
    // The first row has levelsBefore 0 and must be level 1, the next level 2, so gaps, duplicates
    // and swapped rows all fail here. Both sides are signed 64-bit, which keeps a negative id from
    // turning into a huge unsigned one.
    Require(static_cast<int64_t>(level.hallLevel) == static_cast<int64_t>(levelsBefore) + 1,
            where + ": HallLevel must equal the row order");
    // Level 2999 is the last that fits; 3000 would already count as a challenge id.
    Require(level.hallLevel < kFirstChallengeId, where + ": too many chapter levels");
    Require(level.gameLevel >= 1 && level.gameLevel <= 9999, where + ": GameLevel must be 1..9999");
    CheckCommon(level, where);
}

void CheckChallenge(const LevelRow& level, std::size_t challengesBefore) {
    const std::string where = fmt::format("Common_RankLevel level {}", level.hallLevel);
    // "Next" is id + 1 on the client, so the ids run on without gaps.
    Require(static_cast<int64_t>(level.hallLevel) ==
                kFirstChallengeLevel + static_cast<int64_t>(challengesBefore),
            where + ": challenge ids must run 3001, 3002, ... in order");
    // 10001 is the lowest value that passes, so the range never meets the 1..9999 of the chapter
    // levels.
    Require(level.gameLevel > 10000, where + ": GameLevel must be above 10000");
    CheckCommon(level, where);
}

void CheckChapter(const ChapterRow& chapter, const ChapterRow* previous, std::size_t chaptersBefore,
                  std::size_t levelCount) {
    const std::string where = fmt::format("Common_BigLevel chapter {}", chapter.bigLevel);
    Require(static_cast<int64_t>(chapter.bigLevel) == static_cast<int64_t>(chaptersBefore) + 1,
            where + ": BigLevel must equal the row order");
    // After a chapter ending at level 20 the next must start at 21. The sum is widened first,
    // since maxLevel + 1 could overflow an int.
    const int64_t expectedMin = previous ? static_cast<int64_t>(previous->maxLevel) + 1 : 1;
    Require(chapter.minLevel == expectedMin, where + ": chapters must follow each other from level 1");
    Require(chapter.maxLevel >= chapter.minLevel, where + ": MaxLevel below MinLevel");
    Require(static_cast<int64_t>(chapter.maxLevel) <= static_cast<int64_t>(levelCount),
            where + ": MaxLevel beyond the last level");
    for (int amount : chapter.allStarsReward) Require(amount >= 0, where + ": negative AllStarsReward");
}

void CheckChallengeTable(const std::vector<LevelRow>& challenges) {
    for (std::size_t i = 0; i < challenges.size(); ++i) CheckChallenge(challenges[i], i);
    // An empty table passes the loop untouched, so it needs its own test.
    Require(!challenges.empty(), "Common_RankLevel must hold level 3001");
}

void CheckTables(const std::vector<ChapterRow>& chapters, const std::vector<LevelRow>& levels,
                 const std::vector<LevelRow>& challenges) {
    CheckChapterTables(chapters, levels);
    CheckChallengeTable(challenges);
}

void CheckChapterTables(const std::vector<ChapterRow>& chapters, const std::vector<LevelRow>& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i) CheckLevel(levels[i], i);
    Require(!levels.empty(), "Common_Level holds no level");
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        CheckChapter(chapters[i], i == 0 ? nullptr : &chapters[i - 1], i, levels.size());
    }
    Require(!chapters.empty(), "Common_BigLevel holds no chapter");
    // The chapters start at 1 and join up, so an equal end leaves no level outside them.
    Require(static_cast<std::size_t>(chapters.back().maxLevel) == levels.size(),
            "Common_BigLevel: the chapters must cover every level");
    for (const LevelRow& level : levels) {
        // Must be tested before the lookup below, which uses bigLevel - 1 as an index.
        const bool known = level.bigLevel >= 1 && static_cast<std::size_t>(level.bigLevel) <= chapters.size();
        // In 64 bits: a SmallLevel near the int limit must not wrap into a match.
        const bool placed =
            known && static_cast<int64_t>(level.hallLevel) ==
                         static_cast<int64_t>(chapters[static_cast<std::size_t>(level.bigLevel) - 1].minLevel) +
                             level.smallLevel - 1;
        // In a chapter with minLevel 21, SmallLevel 3 belongs to level 21 + 3 - 1 = 23.
        Require(placed, fmt::format("Common_Level level {}: BigLevel and SmallLevel disagree with the chapters",
                                    level.hallLevel));
    }
}

}  // namespace tablerules
