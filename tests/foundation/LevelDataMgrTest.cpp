/*
 * Checks the level catalogue against small CSV tables that the fixture writes, instead of the
 * packaged ones. The catalogue is static state, filled once by StartLoadLevel, so the tables have
 * to be written first, and a test that wants other tables must call Reset before it loads again.
 * Most tests then hand in server progress through SetGameLevelData or SetRankLevelData, pick a
 * level with SetCurLevel, and read back stars, rewards or the next step. Two tests load broken
 * tables instead, to tell a row that can't be read from tables that contradict each other.
 */
#include "foundation/LevelDataMgr.h"

#include "tests/foundation/TableFixture.h"

#include <stdexcept>

namespace {

using Hall_Net::Game_Level_Data;
using Hall_Net::Rank_Level_Data;

// Chapter 1 holds hall levels 1 to 10, chapter 2 levels 11 to 15; challenge
// levels 3001 to 3005.
class LevelDataMgrTest : public kesh::test::TableFixture {
protected:
    // The tables come first because StartLoadLevel reads them at once, and a second call would not
    // read them again.
    void SetUp() override {
        WriteGoodTables();
        LevelDataMgr::StartLoadLevel();
    }

    void WriteGoodTables() const {
        // The last column is a reward, kind~amount pairs parted by semicolons, where the kind is
        // the index into the RewardList: "0~5;1~500" loads as {5, 500, 0}.
        WriteTable("Common_BigLevel", {"1,1,10,Candy,0,island_1,1,30,0~5;1~500",
                                       "2,11,15,Reef,20,island_2,1,15,2~40"});
        std::vector<std::string> levels;
        for (int level = 1; level <= 15; ++level) {
            const int chapter = level <= 10 ? 1 : 2;
            const int small = chapter == 1 ? level : level - 10;
            // Level 12 becomes "12,4,12,1,1~60;2~5,1~15,2,2": game type 4 + 12 % 4 = 4,
            // first-clear reward {0, 60, 5}, repeat reward {0, 15, 0}, chapter 2, place 2. The
            // types cycle through 4 to 7.
            levels.push_back(std::to_string(level) + "," + std::to_string(4 + level % 4) + "," +
                             std::to_string(level) + ",1,1~60;2~5,1~15," + std::to_string(chapter) + "," +
                             std::to_string(small));
        }
        WriteTable("Common_Level", levels);
        std::vector<std::string> challenges;
        for (int id = 3001; id <= 3005; ++id) {
            // The game level is put together as text, so 3004 gives "1000" + "4" = 10004. This
            // only works while the last part is a single digit.
            challenges.push_back(std::to_string(id) + ",5,1000" + std::to_string(id - 3000) +
                                 ",2,1~100;2~10,1~30,10001," + std::to_string(id - 3000));
        }
        WriteTable("Common_RankLevel", challenges);
    }

    // Progress for hall levels 1..count, the first `cleared` of them with stars.
    static std::vector<Game_Level_Data> Progress(int count, int cleared) {
        std::vector<Game_Level_Data> list;
        for (int level = 1; level <= count; ++level) {
            Game_Level_Data d;
            d.level_id = level;
            // The level after the last cleared one is open but has no stars. Progress(5, 3) gives
            // levels 1 to 3 three stars and scores 1001 to 1003, opens level 4 and leaves level 5
            // locked.
            d.status = level <= cleared + 1 ? 1 : 0;
            d.stars = level <= cleared ? 3 : 0;
            d.high_score = level <= cleared ? 1000 + level : 0;
            list.push_back(d);
        }
        return list;
    }
    static Rank_Level_Data Rank(int id, int highScore) {
        Rank_Level_Data d;
        d.level_id = id;
        d.high_score = highScore;
        return d;
    }
};

TEST_F(LevelDataMgrTest, LoadsChaptersLevelsAndChallengesOnce) {
    ASSERT_EQ(LevelDataMgr::GetBigLevelNum(), 2);
    EXPECT_EQ(LevelDataMgr::GetBigData(2).MinLevel, 11);
    EXPECT_EQ(LevelDataMgr::GetBigData(1).AllStarsReward, (RewardList{5, 500, 0}));
    // The number of the challenge list is no chapter, yet it is answered with chapter 1's data
    // instead of raising.
    EXPECT_EQ(LevelDataMgr::GetBigData(10001).BigLevel, 1);
    EXPECT_EQ(LevelDataMgr::GameLevelList.size(), 15u);
    // One zero for each chapter exists before any progress has arrived.
    EXPECT_EQ(LevelDataMgr::BigStarsList, (std::vector<int>{0, 0}));

    const auto& level = LevelDataMgr::GetSelectLevelData(12);
    EXPECT_EQ(level.LevelText, "2-2");
    EXPECT_EQ(level.GameType, 4);
    EXPECT_EQ(level.SceneName, "Eliminate");
    EXPECT_EQ(level.GameName, "消消乐");
    EXPECT_EQ(level.FirstPass, (RewardList{0, 60, 5}));
    const auto& challenge = LevelDataMgr::GetSelectLevelData(3004);
    EXPECT_EQ(challenge.LevelText, "4");
    EXPECT_EQ(challenge.GameLevel, 10004);

    // A second load must add nothing: rows read twice would double the hall list or repeat the
    // challenge ids.
    LevelDataMgr::StartLoadLevel();
    EXPECT_EQ(LevelDataMgr::GetBigLevelNum(), 2);
    EXPECT_EQ(LevelDataMgr::GameLevelList.size(), 15u);
    EXPECT_EQ(LevelDataMgr::RankLevelDic.size(), 5u);
}

TEST_F(LevelDataMgrTest, ChallengeTableWithoutTheFirstIdIsStillReadOnce) {
    // SetUp has already loaded the good tables, so without Reset the new challenge table would
    // never be read.
    LevelDataMgr::Reset();
    // The only id is 3100. A check for "already loaded" that looked for 3001 would read the table
    // again and fail on the repeated id.
    WriteTable("Common_RankLevel", {"3100,4,10001,1,,,10001,1"});
    LevelDataMgr::StartLoadLevel();
    EXPECT_NO_THROW(LevelDataMgr::StartLoadLevel());
    EXPECT_EQ(LevelDataMgr::RankLevelDic.size(), 1u);
}

TEST_F(LevelDataMgrTest, MalformedRowsStopTheLoadThere) {
    struct Case {
        const char* table;
        std::vector<std::string> rows;
        size_t loadedBefore;
    };
    // In order: a repeated challenge id, a game level that is no number, a reward of kind 3 where
    // the kinds run from 0 to 2, and a chapter row with seven cells instead of nine. loadedBefore
    // counts the good rows ahead of the bad one.
    const std::vector<Case> cases = {
        {"Common_RankLevel", {"3001,4,10001,1,,,10001,1", "3001,5,10002,1,,,10001,2"}, 1},
        {"Common_Level", {"1,4,1,1,,,1,1", "2,4,x,1,,,1,2"}, 1},
        {"Common_Level", {"1,4,1,1,3~1,,1,1"}, 0},
        {"Common_BigLevel", {"1,1,10,A,0,i,1,30,", "2,11,20,B,0,i,1"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.rows.back());
        LevelDataMgr::Reset();
        // Restores the table that the case before has spoiled, so that only this case's table is
        // bad.
        WriteGoodTables();
        WriteTable(c.table, c.rows);
        EXPECT_ANY_THROW(LevelDataMgr::StartLoadLevel());
        const std::string table = c.table;
        const size_t loaded = table == "Common_RankLevel" ? LevelDataMgr::RankLevelDic.size()
                              : table == "Common_Level"   ? LevelDataMgr::GameLevelList.size()
                                                          : LevelDataMgr::BigLevelList.size();
        // Rows read before the bad one stay loaded. This differs from tables that break the shared
        // rules, where nothing stays.
        EXPECT_EQ(loaded, c.loadedBefore);
    }
}

TEST_F(LevelDataMgrTest, ChapterTablesBreakingTheSharedRulesAreRefusedWhole) {
    struct Case {
        const char* what;
        std::vector<std::string> chapters;
        std::string lastLevel;  // replaces hall level 15's row when set
        const char* complaint;
    };
    // A correct row: chapter 2 starts at 11, so place 5 is level 11 + 5 - 1 = 15. With it in
    // place, only the chapter rows can cause the refusal; the last two cases turn this round and
    // pair good chapters with a bad row.
    const std::string fifteen = "15,4,15,1,,,2,5";
    const Case cases[] = {
        // Once walked 2^31 levels at every hall start.
        {"MaxLevel at the int limit", {"1,1,10,A,0,i,1,30,", "2,11,2147483647,B,0,i,1,15,"}, fifteen,
         "MaxLevel beyond the last level"},
        {"a gap between chapters", {"1,1,10,A,0,i,1,30,", "2,12,15,B,0,i,1,15,"}, fifteen, "follow each other"},
        {"a level left out", {"1,1,10,A,0,i,1,30,", "2,11,14,B,0,i,1,15,"}, fifteen, "cover every level"},
        {"MaxLevel below MinLevel", {"1,1,10,A,0,i,1,30,", "2,11,9,B,0,i,1,15,"}, fifteen, "below MinLevel"},
        {"SmallLevel at the int limit", {"1,1,10,A,0,i,1,30,", "2,11,15,B,0,i,1,15,"}, "15,4,15,1,,,2,2147483647",
         "disagree with the chapters"},
        {"an unknown chapter", {"1,1,10,A,0,i,1,30,", "2,11,15,B,0,i,1,15,"}, "15,4,15,1,,,3,5",
         "disagree with the chapters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelDataMgr::Reset();
        WriteGoodTables();
        WriteTable("Common_BigLevel", c.chapters);
        std::vector<std::string> levels;
        // Levels 1 to 14 agree with a split after level 10, so the complaint can only come from
        // the chapters or from the last row.
        for (int level = 1; level <= 14; ++level) {
            levels.push_back(std::to_string(level) + ",4,1,1,,," + (level <= 10 ? "1," + std::to_string(level)
                                                                                 : "2," + std::to_string(level - 10)));
        }
        levels.push_back(c.lastLevel);
        WriteTable("Common_Level", levels);
        // Caught by hand because the message matters too: it shows which rule refused the tables.
        // Any other exception type escapes and fails the test.
        try {
            LevelDataMgr::StartLoadLevel();
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.complaint), std::string::npos) << e.what();
        }
        EXPECT_EQ(LevelDataMgr::GetBigLevelNum(), 0) << "nothing of a refused table stays";
        EXPECT_TRUE(LevelDataMgr::GameLevelList.empty());
        // With no chapters loaded there is nowhere to count stars, so even a full progress list
        // has to be taken without failing and add up to 0.
        LevelDataMgr::SetGameLevelData(Progress(15, 15));
        EXPECT_EQ(LevelDataMgr::GetAllBigLevelStars(), 0);
    }
}

TEST_F(LevelDataMgrTest, SetGameLevelDataCountsStarsPerChapter) {
    LevelDataMgr::SetGameLevelData(Progress(15, 12));
    // Twelve levels with three stars each: ten in chapter 1 give 30, levels 11 and 12 give 6 in
    // chapter 2, 36 together.
    EXPECT_EQ(LevelDataMgr::GetBigLevelStars(1), 30);
    EXPECT_EQ(LevelDataMgr::GetBigLevelStars(2), 6);
    EXPECT_EQ(LevelDataMgr::GetAllBigLevelStars(), 36);
    EXPECT_THROW(LevelDataMgr::GetBigLevelStars(3), std::out_of_range);

    // A list that stops short of the catalogue counts what it has.
    LevelDataMgr::SetGameLevelData(Progress(4, 4));
    EXPECT_EQ(LevelDataMgr::GetBigLevelStars(1), 12);
    // Chapter 2 falls from 6 to 0, so a new list replaces the old counts and isn't added to them.
    EXPECT_EQ(LevelDataMgr::GetBigLevelStars(2), 0);
}

TEST_F(LevelDataMgrTest, ProgressBeyondTheServerListReadsAsUnplayed) {
    LevelDataMgr::SetGameLevelData(Progress(5, 3));
    struct Case {
        int level;
        int stars, score;
        bool unlocked;
    };
    // The list holds levels 1 to 5. Level 4 is open without stars and 5 is locked; 6 and 15 are in
    // the catalogue but past the list, and 0 is before it. These read as locked zeros instead of
    // raising.
    const Case cases[] = {
        {3, 3, 1003, true}, {4, 0, 0, true}, {5, 0, 0, false},
        {6, 0, 0, false},   {15, 0, 0, false}, {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LevelDataMgr::GetLevelStars(c.level), c.stars);
        EXPECT_EQ(LevelDataMgr::GetLevelScore(c.level), c.score);
        EXPECT_EQ(LevelDataMgr::GetUnlock(c.level), c.unlocked);
    }
}

TEST_F(LevelDataMgrTest, SetNextLevelDataStepsWithinAChapter) {
    struct Case {
        const char* name;
        int level;
        int progressCount, cleared;
        int nextLevel, bigLevel;
        bool isNext;
    };
    // Whether a win is the first depends on the stars in the progress: with 4 cleared, level 5 has
    // none, so the step goes to 6; with 9 cleared it has some, so the level stays. A chapter's
    // last level never steps on, and the 0 in bigLevel means back to the map.
    const Case cases[] = {
        {"first win of level 5 opens level 6", 5, 15, 4, 6, 1, true},
        {"a replayed win stays on the chapter list", 5, 15, 9, 5, 1, false},
        {"the chapter's last level returns to the map", 10, 15, 4, 10, 0, false},
        {"the last level of all returns to the map", 15, 15, 4, 15, 0, false},
        {"progress shorter than the catalogue reads as a first win", 8, 3, 3, 9, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelDataMgr::SetGameLevelData(Progress(c.progressCount, c.cleared));
        LevelDataMgr::SetCurLevel(c.level);
        // Starts from the opposite of the expected value, so the check fails if SetNextLevelData
        // leaves the flag alone.
        LevelDataMgr::IsNextLevel = !c.isNext;
        LevelDataMgr::SetNextLevelData();
        EXPECT_EQ(LevelDataMgr::GetCurLevel(), c.nextLevel);
        EXPECT_EQ(LevelDataMgr::GetBigLevel(), c.bigLevel);
        EXPECT_EQ(LevelDataMgr::IsNextLevel, c.isNext);
    }
}

TEST_F(LevelDataMgrTest, ChallengeLevelsStepByTheServerProgress) {
    // Only two of the five challenges are in the server's list. Stepping from 3004 finds 3005
    // there; after 3005 there is nothing more.
    LevelDataMgr::SetRankLevelData({Rank(3004, 0), Rank(3005, 0)});
    // The challenge list is chosen before the level, and SetCurLevel has to leave that choice
    // standing.
    LevelDataMgr::SetCurBigLevel(LevelDataMgr::kChallengeList);
    LevelDataMgr::SetCurLevel(3004);
    EXPECT_EQ(LevelDataMgr::GetBigLevel(), LevelDataMgr::kChallengeList);
    EXPECT_FALSE(LevelDataMgr::GetIsLastLevel());

    LevelDataMgr::SetNextLevelData();
    EXPECT_EQ(LevelDataMgr::GetCurLevel(), 3005);
    EXPECT_TRUE(LevelDataMgr::IsNextLevel);
    EXPECT_TRUE(LevelDataMgr::GetIsLastLevel());

    // On the last challenge the step keeps the level and clears the flag that the step before had
    // set.
    LevelDataMgr::SetNextLevelData();
    EXPECT_EQ(LevelDataMgr::GetCurLevel(), 3005);
    EXPECT_FALSE(LevelDataMgr::IsNextLevel);
}

TEST_F(LevelDataMgrTest, GetLevelRewardChoosesFirstClearOrRepeat) {
    const RewardList firstPass{0, 60, 5}, repeat{0, 15, 0};
    const RewardList challengeFirst{0, 100, 10}, challengeRepeat{0, 30, 0};
    LevelDataMgr::SetGameLevelData(Progress(5, 3));
    // 3001 has a score and so counts as cleared. 3002 is listed with score 0 and 3003 isn't listed
    // at all; both still earn the first-clear reward.
    LevelDataMgr::SetRankLevelData({Rank(3001, 500), Rank(3002, 0)});
    struct Case {
        int level;
        RewardList reward;
    };
    const Case cases[] = {
        {3, repeat},    {4, firstPass}, {9, firstPass},  // 9: beyond the progress list
        {3001, challengeRepeat}, {3002, challengeFirst}, {3003, challengeFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelDataMgr::SetCurLevel(c.level);
        EXPECT_EQ(LevelDataMgr::GetLevelReward(), c.reward);
    }
}

TEST_F(LevelDataMgrTest, LastLevelAndMaxLevelFollowTheChapters) {
    // "Last" is meant within the chapter: 10 ends chapter 1 although level 11 exists. Choosing 11
    // also moves the current chapter to 2.
    LevelDataMgr::SetCurLevel(10);
    EXPECT_TRUE(LevelDataMgr::GetIsLastLevel());
    LevelDataMgr::SetCurLevel(11);
    EXPECT_EQ(LevelDataMgr::GetBigLevel(), 2);
    EXPECT_FALSE(LevelDataMgr::GetIsLastLevel());

    // GetMaxLevel names the highest cleared level, not the open one after it: 7 cleared gives
    // "1-7", and 12 gives "2-2" because chapter 2 starts at 11. Without progress it falls back to
    // "1-1".
    LevelDataMgr::SetGameLevelData({});
    EXPECT_EQ(LevelDataMgr::GetMaxLevel(), "1-1");
    LevelDataMgr::SetGameLevelData(Progress(15, 7));
    EXPECT_EQ(LevelDataMgr::GetMaxLevel(), "1-7");
    LevelDataMgr::SetGameLevelData(Progress(15, 12));
    EXPECT_EQ(LevelDataMgr::GetMaxLevel(), "2-2");
}

TEST_F(LevelDataMgrTest, LookUpsOutsideTheTablesRaise) {
    // Just outside each table: 16 and 0 around the hall levels, 3006 after the challenges.
    EXPECT_THROW(LevelDataMgr::GetSelectLevelData(16), std::out_of_range);
    EXPECT_THROW(LevelDataMgr::GetSelectLevelData(0), std::out_of_range);
    EXPECT_THROW(LevelDataMgr::GetSelectLevelData(3006), std::out_of_range);
    EXPECT_THROW(LevelDataMgr::GetBigData(3), std::out_of_range);
    EXPECT_THROW(LevelDataMgr::SetCurLevel(99), std::out_of_range);

    struct Case {
        int level;
        bool haveLevel, haveBig;
    };
    // IsHaveLevel accepts hall and challenge levels alike. GetIsHaveBig is also false for 15, the
    // last hall level, and for challenge 3005. 10001 is the number of the list and not a level, so
    // both say no.
    const Case cases[] = {{1, true, true}, {2, true, true}, {15, true, false}, {16, false, false},
                          {0, false, false}, {3005, true, false}, {3006, false, false}, {10001, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(LevelDataMgr::IsHaveLevel(c.level), c.haveLevel);
        EXPECT_EQ(LevelDataMgr::GetIsHaveBig(c.level), c.haveBig);
    }
}

// Needs no fixture, since the names depend on the type alone and not on loaded tables.
TEST(LevelDataMgrNames, GameTypesNameTheirGamesAndScenes) {
    struct Case {
        int type;
        const char* name;
        const char* scene;
    };
    // Types 3 and 8 lie just outside the known range of 4 to 7 and get the name for "none" and an
    // empty scene, not an exception.
    const Case cases[] = {{4, "消消乐", "Eliminate"}, {5, "打砖块", "DZK_Game"}, {6, "连连看", "SpeedLinkup"},
                          {7, "Toffo", "Sheep"},     {3, "无", ""},           {8, "无", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(LevelDataMgr::GetGameName(c.type), c.name);
        EXPECT_EQ(LevelDataMgr::GetGameSceneName(c.type), c.scene);
    }
}

}  // namespace
