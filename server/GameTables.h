#pragma once
// The packaged level, chapter and prop tables, read from the same CSV files
// the client ships. Loading checks everything the server's rules lean on and
// throws TableError, so the server refuses to start on a table it cannot use.

#include "server/CsvTable.h"
#include "tablerules/LevelTableRules.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server {

class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any level id from here on is a challenge level.
constexpr int kFirstChallengeId = tablerules::kFirstChallengeId;
constexpr int kFirstChallengeLevel = tablerules::kFirstChallengeLevel;
constexpr const char* kCouponKey = "tiaozhanquan";

struct Chapter {
    int bigLevel = 0;
    int minLevel = 0;
    int maxLevel = 0;
    std::string name;
    int unlockStars = 0;
    std::string imageName;
    int allPage = 0;
    int allStars = 0;
    RewardList allStarsReward{};
};

struct Level {
    int hallLevel = 0;
    int gameType = 0;
    int gameLevel = 0;
    int cost = 0;
    RewardList firstPass{};
    RewardList rewardList{};
    int bigLevel = 0;
    int smallLevel = 0;
};

struct Prop {
    int id = 0;
    int gameId = 0;
    std::string itemName;
    std::string introduce;
    bool isUse = false;
    std::string imageName;
    std::string key;  // empty for a game prop
};

class GameTables {
public:
    // Reads DIR/Common/CSV/<name>.csv for the four tables.
    static GameTables Load(const std::filesystem::path& assetsDir);
    // From texts already in memory (tests).
    static GameTables FromTexts(std::string_view bigLevel, std::string_view level,
                                std::string_view rankLevel, std::string_view propTable);

    const std::vector<Chapter>& Chapters() const { return chapters_; }
    const std::vector<Level>& Levels() const { return levels_; }
    const std::vector<Level>& ChallengeLevels() const { return challenges_; }
    const std::vector<Prop>& GameProps() const { return gameProps_; }
    const std::vector<Prop>& SystemItems() const { return systemItems_; }

    // A chapter level (1..N) or a challenge id; nothing when unknown.
    const Level* FindLevel(int levelId) const;
    const Chapter* FindChapter(int bigLevel) const;
    const Prop* FindGameProp(int id) const;
    const Prop* FindSystemItem(const std::string& key) const;

private:
    std::vector<Chapter> chapters_;
    std::vector<Level> levels_;
    std::vector<Level> challenges_;
    std::vector<Prop> gameProps_;
    std::vector<Prop> systemItems_;
};

// "b-s" for a chapter level, "s" for a challenge level.
std::string LevelText(const Level& level);

bool IsChallengeId(int levelId);

}  // namespace server
