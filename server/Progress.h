#pragma once
// A player's level progress: best score and stars per chapter level, the
// same per challenge level (per week when challenges reset weekly), and the
// island gifts. A level is unlocked by a win of the level before it.

#include "server/Database.h"
#include "server/GameTables.h"

#include <cstdint>
#include <map>
#include <vector>

namespace server {

struct LevelProgress {
    int highScore = 0;  // 0 = never cleared
    int stars = 0;
    std::int64_t starsTime = 0;  // challenge levels: when the stars last rose
};

enum class IslandGift { NotEarned = 0, Claimable = 1, Received = 2 };

// What a chapter's stars earn, before any claim.
IslandGift EarnedGift(const Chapter& chapter, int stars);

class Progress {
public:
    // `challengeWeek` is the week's start, or 0 when challenges never reset.
    Progress(Database& db, const GameTables& tables, std::int64_t userId, std::int64_t challengeWeek);

    LevelProgress Get(int levelId) const;
    bool IsUnlocked(int levelId) const;
    // Best score and stars kept; returns true on the level's first clear.
    bool RecordWin(int levelId, int score, int stars, std::int64_t now);

    // One entry per chapter level, in order.
    std::vector<LevelProgress> ChapterLevels() const;
    // This week's challenge rows by level id.
    std::map<int, LevelProgress> ChallengeLevels() const;

    int ChapterStars(const Chapter& chapter) const;
    IslandGift IslandState(const Chapter& chapter) const;
    // Every chapter's state at once, from the chapter levels already read.
    std::vector<IslandGift> IslandStates(const std::vector<LevelProgress>& chapterLevels) const;
    void MarkIslandReceived(int bigLevel, std::int64_t now);

private:
    bool IsReceived(int bigLevel) const;

    Database& db_;
    const GameTables& tables_;
    std::int64_t userId_;
    std::int64_t week_;
};

// The week whose challenge rows count now.
std::int64_t ChallengeWeek(bool weeklyReset, std::int64_t now);

}  // namespace server
