// The packaged tables under assets/Common/CSV, read the way the app reads
// them, against the rules the hall, the games and the server rely on.

#include "foundation/CommonCsv.h"
#include "foundation/DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/NumberMgr.h"

#include "platform/assets/Resources.h"
#include "platform/services/Crypto.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Has to change together with the chapter table: both the load test and the partition test compare
// against it.
constexpr int kChapters = 8;
constexpr int kLevelsPerPage = 10;

// Reads through the app's own CSV code, so the tests see the same rows as the loaders do. The rows
// are copied into a list because the tests need their count and positions.
std::vector<CsvRow> DataRows(const char* table) {
    std::vector<CsvRow> rows;
    DataMgr::ForEachDataRow(DataMgr::ReadCSV(table), [&](const CsvRow& row) { rows.push_back(row); });
    return rows;
}

int Int(const std::string& cell) { return NumberMgr::GetNewInt(cell); }

class PackagedTablesTest : public ::testing::Test {
protected:
    // A new world for each test puts the foundation's statics back to their start, so tables
    // loaded by one test don't reach the next.
    kesh::test::HeadlessWorld world;
};

TEST_F(PackagedTablesTest, RowsEndWithCrLfAndTextIsUtf8) {
    for (const char* table : {"Common/CSV/Common_BigLevel", "Common/CSV/Common_Level", "Common/CSV/Common_RankLevel",
                              "Common/CSV/Common_PropTable"}) {
        SCOPED_TRACE(table);
        const auto text = engine::Resources::Get().LoadText(table);
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(engine::Crypto::IsValidUtf8(*text));
        // Must stop the test here: on a shorter text, size() - 2 below would wrap round to a huge
        // position.
        ASSERT_GE(text->size(), 2u);
        EXPECT_EQ(text->substr(text->size() - 2), "\r\n");
        // Visits each line feed and looks at the byte before it. The check at > 0 comes first
        // because at - 1 would wrap round for a line feed at the very start.
        for (size_t at = text->find('\n'); at != std::string::npos; at = text->find('\n', at + 1)) {
            ASSERT_TRUE(at > 0 && (*text)[at - 1] == '\r') << "a bare line feed at byte " << at;
        }
    }
}

TEST_F(PackagedTablesTest, TheAppLoadsEveryTable) {
    // Besides parsing the rows, this load refuses chapters and levels that contradict each other,
    // so it covers the rules between the tables as well.
    EXPECT_NO_THROW(LevelDataMgr::StartLoadLevel());
    EXPECT_NO_THROW(CommonCsv::StartLoadCSV());
    EXPECT_EQ(LevelDataMgr::GetBigLevelNum(), kChapters);
    EXPECT_FALSE(LevelDataMgr::GameLevelList.empty());
    EXPECT_TRUE(LevelDataMgr::RankLevelDic.count(3001));
}

TEST_F(PackagedTablesTest, ChaptersPartitionTheHallLevelsPageByPage) {
    const auto chapters = DataRows("Common/CSV/Common_BigLevel");
    const auto levels = DataRows("Common/CSV/Common_Level");
    ASSERT_EQ(static_cast<int>(chapters.size()), kChapters);

    // The level at which the next chapter has to begin. A chapter from 1 to 20 sets it to 21, so
    // both gaps and overlaps show up.
    int expectedMin = 1;
    for (size_t c = 0; c < chapters.size(); ++c) {
        const CsvRow& row = chapters[c];
        SCOPED_TRACE("chapter " + std::to_string(c + 1));
        // Stops the test on a row of the wrong width, because the cells up to row[8] are read
        // below.
        ASSERT_EQ(row.size(), 9u);
        EXPECT_EQ(Int(row[0]), static_cast<int>(c + 1));
        const int minLevel = Int(row[1]), maxLevel = Int(row[2]), pages = Int(row[6]);
        const int count = maxLevel - minLevel + 1;
        EXPECT_EQ(minLevel, expectedMin);
        EXPECT_GE(pages, 1);
        if (c + 1 < chapters.size()) {
            // A chapter with 3 pages must have exactly 30 levels, while the last one may have
            // anything from 1 to 30.
            EXPECT_EQ(count, pages * kLevelsPerPage) << "only the last chapter may be short of its pages";
        } else {
            EXPECT_GE(count, 1);
            EXPECT_LE(count, pages * kLevelsPerPage);
            // The row count can stand for the last level number because the hall levels are
            // numbered from 1 without gaps, which the next test checks.
            EXPECT_EQ(maxLevel, static_cast<int>(levels.size())) << "the last chapter ends with the last level";
        }
        // Three stars for each level: a chapter of 10 levels must say 30.
        EXPECT_EQ(Int(row[7]), 3 * count) << "AllStars";
        EXPECT_FALSE(NumberMgr::Trim(row[3]).empty()) << "BigLevelName";
        EXPECT_NO_THROW(NumberMgr::GetRewardList(row[8]));
        if (c == 0) {
            EXPECT_EQ(Int(row[4]), 0) << "the tutorial taps island 1";
        }
        // Taken from the row itself and not from the expected value, so one wrong chapter start
        // doesn't make all later chapters fail too.
        expectedMin = maxLevel + 1;
    }
}

TEST_F(PackagedTablesTest, HallLevelsSitInTheirChapters) {
    const auto chapters = DataRows("Common/CSV/Common_BigLevel");
    const auto levels = DataRows("Common/CSV/Common_Level");
    std::set<int> gameTypes;
    for (size_t i = 0; i < levels.size(); ++i) {
        const CsvRow& row = levels[i];
        SCOPED_TRACE("hall level " + std::to_string(i + 1));
        ASSERT_EQ(row.size(), 8u);
        const int hallLevel = Int(row[0]), gameType = Int(row[1]), gameLevel = Int(row[2]);
        const int bigLevel = Int(row[6]), smallLevel = Int(row[7]);
        // The number must match the row's place, so levels start at 1 and none is missing,
        // repeated or out of order.
        EXPECT_EQ(hallLevel, static_cast<int>(i + 1));
        EXPECT_GE(gameType, 4);
        EXPECT_LE(gameType, 7);
        gameTypes.insert(gameType);
        EXPECT_GE(gameLevel, 1);
        EXPECT_LE(gameLevel, 9999) << "10000 and up read as challenge levels in the games";
        EXPECT_GE(Int(row[3]), 0) << "Cost";
        // These two stop the test instead of only noting a failure, because bigLevel is used as an
        // index into chapters right after.
        ASSERT_GE(bigLevel, 1);
        ASSERT_LE(bigLevel, static_cast<int>(chapters.size()));
        const int minLevel = Int(chapters[bigLevel - 1][1]);
        // A chapter that starts at 11 has its place 5 at level 11 + 5 - 1 = 15.
        EXPECT_EQ(hallLevel, minLevel + smallLevel - 1) << "the resume rebuilds the level this way";
        EXPECT_LE(hallLevel, Int(chapters[bigLevel - 1][2]));
        // The two reward columns, for the first clear and for a repeat.
        for (int cell : {4, 5}) {
            for (int amount : NumberMgr::GetRewardList(row[cell])) EXPECT_GE(amount, 0);
        }
    }
    // Each of the four games has to appear at least once, and no other type may.
    EXPECT_EQ(gameTypes, (std::set<int>{4, 5, 6, 7}));
}

TEST_F(PackagedTablesTest, ChallengeLevelsRunFrom3001WithGameLevelsAbove10000) {
    const auto challenges = DataRows("Common/CSV/Common_RankLevel");
    ASSERT_FALSE(challenges.empty());
    std::set<int> gameTypes;
    for (size_t i = 0; i < challenges.size(); ++i) {
        const CsvRow& row = challenges[i];
        SCOPED_TRACE("challenge row " + std::to_string(i));
        ASSERT_EQ(row.size(), 8u);
        EXPECT_EQ(Int(row[0]), 3001 + static_cast<int>(i)) << "ids are consecutive: next is id + 1";
        const int gameType = Int(row[1]);
        EXPECT_GE(gameType, 4);
        EXPECT_LE(gameType, 7);
        gameTypes.insert(gameType);
        // Hall levels stop at 9999, so the two ranges of game levels can't overlap and the number
        // alone tells them apart.
        EXPECT_GT(Int(row[2]), 10000);
        EXPECT_GE(Int(row[3]), 1) << "coupons";
        EXPECT_EQ(Int(row[6]), LevelDataMgr::kChallengeList);
        EXPECT_GE(Int(row[7]), 1);
    }
    EXPECT_EQ(gameTypes, (std::set<int>{4, 5, 6, 7}));
}

TEST_F(PackagedTablesTest, PropsCoverTheGamesAndTheCoupon) {
    const auto props = DataRows("Common/CSV/Common_PropTable");
    // The table mixes two kinds of rows. Props without a key belong to a game and are told apart
    // by id; rows with a key are told apart by that key, and their ids aren't compared.
    std::map<int, int> gameOf;
    std::set<std::string> keys;
    for (const CsvRow& row : props) {
        SCOPED_TRACE(row[0]);
        ASSERT_EQ(row.size(), 7u) << "an empty key still needs its comma";
        EXPECT_FALSE(row[2].empty());
        EXPECT_FALSE(row[3].empty());
        EXPECT_FALSE(row[5].empty());
        EXPECT_NO_THROW(NumberMgr::GetBool(row[4]));
        if (row[6].empty()) {
            // emplace keeps the first entry and reports false for an id that is already there, so
            // a repeat fails here and isn't silently overwritten.
            EXPECT_TRUE(gameOf.emplace(Int(row[0]), Int(row[1])).second) << "repeated id";
        } else {
            EXPECT_TRUE(keys.insert(row[6]).second) << "repeated key";
        }
    }
    std::map<int, int> expected;
    // Game 4 owns 1001 to 1005, game 5 owns 1006 to 1008 and game 6 owns 1009 and 1010. Game 7 has
    // no props of its own.
    for (int id = 1001; id <= 1010; ++id) expected[id] = id <= 1005 ? 4 : (id <= 1008 ? 5 : 6);
    // Comparing whole maps catches extra props as well as lost or moved ones, so a new prop needs
    // a change here.
    EXPECT_EQ(gameOf, expected);
    // The challenge coupon, under the same key that the bag reply uses for it.
    EXPECT_TRUE(keys.count("tiaozhanquan"));
}

}  // namespace
