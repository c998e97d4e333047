#pragma once
// The catalogue of everything a player can play (chapters, chapter levels,
// challenge levels) and where the player stands: the server's per-level
// progress and the current play. Static, one per process; the hall loads the
// tables and feeds the progress, the games read their level here.
//
// Level numbers below 3000 are hall levels (1 to N); 3000 and up are
// challenge level ids. A look-up of a level or chapter the tables do not hold
// raises std::out_of_range. Progress is read bounds-checked: a level the
// server's list does not reach reads as locked, 0 stars, no high score.

#include "foundation/Game_Level_Data.h"
#include "foundation/NumberMgr.h"
#include "foundation/Rank_Level_Data.h"
#include "platform/core/ProcessState.h"

#include <map>
#include <string>
#include <vector>

class LevelDataMgr {
public:
    static constexpr int kFirstChallengeLevel = 3000;
    // curBigLevel while the challenge list is open.
    static constexpr int kChallengeList = 10001;

    struct BigLevelData {
        int BigLevel = 0;
        int MinLevel = 0;
        int MaxLevel = 0;
        std::string BigLevelName;
        int UnLockStars = 0;
        std::string ImageName;
        int AllPage = 0;
        int AllStars = 0;
        ::RewardList AllStarsReward{};
    };

    struct LevelData {
        int HallLevel = 0;
        int GameType = 0;
        int GameLevel = 0;
        int Cost = 0;
        ::RewardList FirstPass{};
        ::RewardList RewardList{};
        int BigLevel = 0;
        int SmallLevel = 0;
        std::string LevelText;  // "2-5" for chapter levels, the SmallLevel for challenges
        std::string GameName;
        std::string SceneName;
    };

    // ---- state
    static inline bool isDZK = false;
    static inline bool IsNextLevel = false;
    static inline std::vector<BigLevelData> BigLevelList;
    static inline std::vector<LevelData> GameLevelList;  // element i = hall level i + 1
    static inline std::vector<Hall_Net::Game_Level_Data> GameLevelDataList;
    static inline std::map<int, LevelData> RankLevelDic;
    static inline std::map<int, Hall_Net::Rank_Level_Data> RankLevelDataDic;
    static inline std::vector<int> BigStarsList;  // stars earned per chapter
    static inline int AllBigStars = 0;
    // 0 = the chapter map, 1..N = that chapter's list, 10001 = the challenge list.
    static inline int curBigLevel = 0;
    static inline int curLevel = 0;

    // Back to the process start state (tests begin from it, through
    // engine::ProcessState::ResetAll).
    static void Reset();
    static inline const engine::ProcessState::Registration processState_{"LevelDataMgr", &Reset};

    // ---- loading and progress
    // Each table is read at most once per process; a table's malformed row
    // stops its load there and raises (rows before it stay loaded).
    static void StartLoadLevel();
    static void SetGameLevelData(std::vector<Hall_Net::Game_Level_Data> list);
    static void SetRankLevelData(const std::vector<Hall_Net::Rank_Level_Data>& list);

    // ---- current play
    static void SetCurLevel(int level);
    static int GetCurLevel() { return curLevel; }
    static void SetCurBigLevel(int level) { curBigLevel = level; }
    static int GetBigLevel() { return curBigLevel; }
    static const LevelData& GetLevelData();
    static void SetNextLevelData();
    static bool GetIsLastLevel();
    static ::RewardList GetLevelReward();

    // ---- queries
    static std::string GetGameName(int type);
    static std::string GetGameSceneName(int type);
    static int GetBigLevelNum() { return static_cast<int>(BigLevelList.size()); }
    static const BigLevelData& GetBigData(int level);
    static const BigLevelData& GetCurBigData() { return GetBigData(curBigLevel); }
    static bool GetIsHaveBig(int level);
    static const LevelData& GetSelectLevelData(int level);
    static bool IsHaveLevel(int level);
    static std::string GetMaxLevel();
    static int GetAllBigLevelStars() { return AllBigStars; }
    static int GetBigLevelStars(int level);
    static int GetLevelStars(int level);
    static int GetLevelScore(int level);
    static bool GetUnlock(int level);

    static bool IsChallengeLevel(int level) { return level >= kFirstChallengeLevel; }

private:
    // The progress of hall level `level`, or nullptr beyond the server's list.
    static const Hall_Net::Game_Level_Data* Progress(int level);
    static const LevelData& HallLevel(int level);
};
