#pragma once
// The rules the chapter, level and challenge tables must keep, shared by the
// client's loading and the local server's: both refuse the same tables. A
// broken rule throws RuleError naming the table, the row and the rule.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace tablerules {

class RuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any level id from here on is a challenge level.
inline constexpr int kFirstChallengeId = 3000;
inline constexpr int kFirstChallengeLevel = 3001;

using Rewards = std::array<int, 3>;

struct LevelRow {
    int hallLevel = 0;
    int gameType = 0;
    int gameLevel = 0;
    int cost = 0;
    Rewards firstPass{};
    Rewards rewardList{};
    int bigLevel = 0;
    int smallLevel = 0;
};

struct ChapterRow {
    int bigLevel = 0;
    int minLevel = 0;
    int maxLevel = 0;
    Rewards allStarsReward{};
};

bool IsGameType(int type);

// One row of each table, given the rows already accepted before it.
void CheckLevel(const LevelRow& level, std::size_t levelsBefore);
void CheckChallenge(const LevelRow& level, std::size_t challengesBefore);
void CheckChapter(const ChapterRow& chapter, const ChapterRow* previous, std::size_t chaptersBefore,
                  std::size_t levelCount);

// The chapter and level tables together: every row above, neither empty,
// the chapters covering every level, each level's place agreeing with its
// chapter.
void CheckChapterTables(const std::vector<ChapterRow>& chapters, const std::vector<LevelRow>& levels);
// The challenge table: its rows, not empty.
void CheckChallengeTable(const std::vector<LevelRow>& challenges);
// All three.
void CheckTables(const std::vector<ChapterRow>& chapters, const std::vector<LevelRow>& levels,
                 const std::vector<LevelRow>& challenges);

}  // namespace tablerules
