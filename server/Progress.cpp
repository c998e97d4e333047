/*
 * Reads and records a player's scores and stars, and decides which levels are open and which
 * island gifts can be claimed. Chapter levels live in the levels table, challenge levels in
 * challenges under a week key fixed when Progress is built; IsChallengeId picks the table.
 * Unlocking relies on the scores RecordWin stores, and gift states combine summed stars with the
 * rows in island_claims.
 */
#include "server/Progress.h"

#include "server/LocalTime.h"

#include <algorithm>

namespace server {

// The key shared by the challenge rows of one week is the Unix time of its Monday midnight.
// Without weekly reset it is a constant 0, so results carry on from week to week.
std::int64_t ChallengeWeek(bool weeklyReset, std::int64_t now) { return weeklyReset ? LocalWeekStart(now) : 0; }

Progress::Progress(Database& db, const GameTables& tables, std::int64_t userId, std::int64_t challengeWeek)
    : db_(db), tables_(tables), userId_(userId), week_(challengeWeek) {}

LevelProgress Progress::Get(int levelId) const {
    LevelProgress p;
    if (IsChallengeId(levelId)) {
        Statement q = db_.Prepare(
            "SELECT high_score, stars, stars_time FROM challenges WHERE user_id = ? AND week = ? AND level_id = ?");
        q.Bind(userId_, week_, levelId);
        if (q.Step()) p = {static_cast<int>(q.Int(0)), static_cast<int>(q.Int(1)), q.Int(2)};
    } else {
        Statement q = db_.Prepare("SELECT high_score, stars FROM levels WHERE user_id = ? AND level_id = ?");
        q.Bind(userId_, levelId);
        if (q.Step()) p = {static_cast<int>(q.Int(0)), static_cast<int>(q.Int(1)), 0};
    }
    return p;
}

// A level opens once the one before it is cleared, seen as a high score of 1 or more. The two
// starting levels need no predecessor. Challenge scores are read for this object's week only, so
// with weekly reset a new week closes all but the first challenge again.
bool Progress::IsUnlocked(int levelId) const {
    if (levelId == 1 || levelId == kFirstChallengeLevel) return true;
    return Get(levelId - 1).highScore >= 1;
}

bool Progress::RecordWin(int levelId, int score, int stars, std::int64_t now) {
    const LevelProgress old = Get(levelId);
    // Every win counts as a clear, also when a game reports a score of 0.
    const int highScore = std::max({old.highScore, score, 1});
    const int bestStars = std::max(old.stars, stars);
    if (IsChallengeId(levelId)) {
        // The time moves only when the stars improve: with 2 stars from time 100, another 2 at 200
        // keeps 100, while 3 at 300 stores 300.
        const std::int64_t starsTime = bestStars > old.stars ? now : old.starsTime;
        db_.Prepare("INSERT INTO challenges (user_id, week, level_id, high_score, stars, stars_time) "
                    "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, week, level_id) DO UPDATE SET "
                    "high_score = excluded.high_score, stars = excluded.stars, stars_time = excluded.stars_time")
            .Bind(userId_, week_, levelId, highScore, bestStars, starsTime)
            .Run();
    } else {
        db_.Prepare("INSERT INTO levels (user_id, level_id, high_score, stars) VALUES (?, ?, ?, ?) "
                    "ON CONFLICT (user_id, level_id) DO UPDATE SET high_score = excluded.high_score, "
                    "stars = excluded.stars")
            .Bind(userId_, levelId, highScore, bestStars)
            .Run();
    }
    // `old` was read before the write and a recorded win is at least 1, so 0 means a first clear;
    // for challenges, the first under this week key.
    return old.highScore == 0;
}

std::vector<LevelProgress> Progress::ChapterLevels() const {
    std::vector<LevelProgress> levels(tables_.Levels().size());
    Statement q = db_.Prepare("SELECT level_id, high_score, stars FROM levels WHERE user_id = ?");
    q.Bind(userId_);
    while (q.Step()) {
        const std::int64_t id = q.Int(0);
        // Level 1 sits in slot 0, and a row outside the level table has no slot to go to.
        if (id < 1 || id > static_cast<std::int64_t>(levels.size())) continue;
        levels[static_cast<size_t>(id - 1)] = {static_cast<int>(q.Int(1)), static_cast<int>(q.Int(2)), 0};
    }
    return levels;
}

std::map<int, LevelProgress> Progress::ChallengeLevels() const {
    std::map<int, LevelProgress> levels;
    Statement q = db_.Prepare(
        "SELECT level_id, high_score, stars, stars_time FROM challenges WHERE user_id = ? AND week = ?");
    q.Bind(userId_, week_);
    while (q.Step()) {
        levels[static_cast<int>(q.Int(0))] = {static_cast<int>(q.Int(1)), static_cast<int>(q.Int(2)), q.Int(3)};
    }
    return levels;
}

int Progress::ChapterStars(const Chapter& chapter) const {
    // SUM over no rows is NULL; COALESCE turns it into 0.
    Statement q = db_.Prepare(
        "SELECT COALESCE(SUM(stars), 0) FROM levels WHERE user_id = ? AND level_id BETWEEN ? AND ?");
    q.Bind(userId_, chapter.minLevel, chapter.maxLevel);
    q.Step();
    return static_cast<int>(q.Int(0));
}

IslandGift EarnedGift(const Chapter& chapter, int stars) {
    const bool hasReward = std::any_of(chapter.allStarsReward.begin(), chapter.allStarsReward.end(),
                                       [](int amount) { return amount > 0; });
    // Without the allStars > 0 test, a chapter asking for 0 stars would be claimable at once, as 0
    // >= 0.
    const bool earned = chapter.allStars > 0 && hasReward && stars >= chapter.allStars;
    return earned ? IslandGift::Claimable : IslandGift::NotEarned;
}

bool Progress::IsReceived(int bigLevel) const {
    Statement q = db_.Prepare("SELECT 1 FROM island_claims WHERE user_id = ? AND big_id = ?");
    q.Bind(userId_, bigLevel);
    return q.Step();
}

// The claim is checked first, since the stars alone would still say Claimable after the gift is
// taken.
IslandGift Progress::IslandState(const Chapter& chapter) const {
    if (IsReceived(chapter.bigLevel)) return IslandGift::Received;
    return EarnedGift(chapter, ChapterStars(chapter));
}

// Gives IslandState's answer for each chapter with a single query, summing stars already loaded.
// It expects the vector from ChapterLevels, indexed by level - 1, which must reach the maxLevel of
// each chapter.
std::vector<IslandGift> Progress::IslandStates(const std::vector<LevelProgress>& chapterLevels) const {
    // One extra slot, as bigLevel counts from 1 and is used directly as the index.
    std::vector<bool> received(tables_.Chapters().size() + 1, false);
    Statement q = db_.Prepare("SELECT big_id FROM island_claims WHERE user_id = ?");
    q.Bind(userId_);
    while (q.Step()) {
        const std::int64_t id = q.Int(0);
        if (id >= 1 && id < static_cast<std::int64_t>(received.size())) received[static_cast<size_t>(id)] = true;
    }
    std::vector<IslandGift> states;
    for (const Chapter& chapter : tables_.Chapters()) {
        int stars = 0;
        for (int level = chapter.minLevel; level <= chapter.maxLevel; ++level) {
            stars += chapterLevels[static_cast<size_t>(level - 1)].stars;
        }
        states.push_back(received[static_cast<size_t>(chapter.bigLevel)] ? IslandGift::Received
                                                                         : EarnedGift(chapter, stars));
    }
    return states;
}

// A plain insert that tests nothing itself, so the caller has to see Claimable from IslandState
// first.
void Progress::MarkIslandReceived(int bigLevel, std::int64_t now) {
    db_.Prepare("INSERT INTO island_claims (user_id, big_id, claimed_at) VALUES (?, ?, ?)")
        .Bind(userId_, bigLevel, now)
        .Run();
}

}  // namespace server
