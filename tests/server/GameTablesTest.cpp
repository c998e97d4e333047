// The packaged tables: what the client's map and the server's rules rely on,
// and the refusal to start on a table that cannot be used.

#include "server/GameTables.h"
#include "server/Offers.h"
#include "tests/server/ServerFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace server {
namespace {

std::string ReadAsset(const std::string& name) {
    // Binary mode keeps the carriage returns that the line-end check looks for. A file that cannot
    // be opened gives an empty string, which the caller must test for.
    std::ifstream in(testing::SourceDir() / "assets" / "Common" / "CSV" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PackagedTables : public ::testing::Test {
protected:
    GameTables tables = GameTables::Load(testing::SourceDir() / "assets");
};

TEST_F(PackagedTables, EveryFileEndsItsRowsWithCrLf) {
    for (const char* name : {"Common_BigLevel.csv", "Common_Level.csv", "Common_RankLevel.csv",
                             "Common_PropTable.csv"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadAsset(name);
        ASSERT_FALSE(text.empty());
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
            }
        }
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        // Every row, headers included, has the same number of cells.
        const CsvTable table = CsvTable::Parse(text);
        // The final CRLF leaves one more row with a single cell, so the last row is left out;
        // writing r + 1 also keeps an empty table from wrapping the unsigned count.
        for (size_t r = 0; r + 1 < table.Rows().size(); ++r) {
            EXPECT_EQ(table.Rows()[r].size(), table.Rows()[0].size()) << "row " << r;
        }
    }
}

TEST_F(PackagedTables, ChaptersHoldTheirPagesOfLevels) {
    ASSERT_EQ(tables.Chapters().size(), 8u);
    EXPECT_EQ(tables.Chapters()[0].unlockStars, 0);
    for (const Chapter& c : tables.Chapters()) {
        SCOPED_TRACE(c.bigLevel);
        // A page is ten levels and a level gives up to three stars, so a chapter of 2 pages spans
        // 20 levels and 60 stars.
        EXPECT_EQ(c.maxLevel - c.minLevel + 1, c.allPage * 10);
        EXPECT_EQ(c.allStars, 3 * c.allPage * 10);
        EXPECT_FALSE(c.name.empty());
        EXPECT_NE(c.allStarsReward, (RewardList{0, 0, 0}));
    }
}

TEST_F(PackagedTables, LevelsMixTheGamesAndNumberEachGameFromOne) {
    const std::vector<Level>& levels = tables.Levels();
    ASSERT_GE(levels.size(), 4u);
    EXPECT_EQ((std::vector<int>{levels[0].gameType, levels[1].gameType, levels[2].gameType, levels[3].gameType}),
              (std::vector<int>{4, 5, 6, 7}));
    std::map<int, int> next = {{4, 1}, {5, 1}, {6, 1}, {7, 1}};
    for (const Level& l : levels) {
        SCOPED_TRACE(l.hallLevel);
        // The match-3 rope tutorial, level 81, takes the 26th match-3 place.
        const int expected = next[l.gameType]++;
        // The counter still moves on by one at the exception, so the match-3 level after 81 must
        // be 27 and not 82.
        EXPECT_EQ(l.gameLevel, l.gameType == 4 && expected == 26 ? 81 : expected);
        EXPECT_GE(l.cost, 1);
        EXPECT_LE(l.cost, 5);
        EXPECT_NE(l.firstPass, (RewardList{0, 0, 0}));
    }
}

TEST_F(PackagedTables, ChallengeLevelsStartAt3001AboveGameLevel10000) {
    const std::vector<Level>& levels = tables.ChallengeLevels();
    ASSERT_GE(levels.size(), 4u);
    std::set<int> types;
    for (const Level& l : levels) {
        // Hall levels must stay below 10000 (the broken case with GameLevel 10000 is refused), so
        // the size of a GameLevel tells a challenge from a hall level.
        EXPECT_GT(l.gameLevel, 10000);
        EXPECT_EQ(l.bigLevel, 10001);
        EXPECT_GE(l.cost, 1);
        types.insert(l.gameType);
    }
    EXPECT_EQ(types, (std::set<int>{4, 5, 6, 7}));
    EXPECT_EQ(levels.front().hallLevel, 3001);
}

TEST_F(PackagedTables, PropsBelongToTheirGamesAndHaveServerPrices) {
    const std::map<int, int> expected = {{1001, 4}, {1002, 4}, {1003, 4}, {1004, 4}, {1005, 4},
                                         {1006, 5}, {1007, 5}, {1008, 5}, {1009, 6}, {1010, 6}};
    std::map<int, int> actual;
    for (const Prop& p : tables.GameProps()) {
        // Comparing whole maps catches a missing prop, an extra one and one filed under the wrong
        // game. Prices come from StandardOffers, not from the table, so a prop added to the CSV
        // needs a price there too.
        actual[p.id] = p.gameId;
        EXPECT_FALSE(p.itemName.empty());
        EXPECT_NE(StandardOffers().FindPropPrice(p.id), nullptr) << p.id;
    }
    EXPECT_EQ(actual, expected);
    ASSERT_NE(tables.FindSystemItem("tiaozhanquan"), nullptr);
    EXPECT_EQ(tables.FindSystemItem("tiaozhanquan")->imageName, "itemIcon_challengeVouchers");
}

// A valid small set of tables, each case breaking one thing.
struct BrokenCase {
    const char* what;
    std::string bigLevel;
    std::string level;
    std::string rank;
    std::string props;
};

// DataRows skips two header rows whatever they contain, so these cells are only filler.
const std::string kHead = "a,b,c,d,e,f,g,h,i\r\nx,x,x,x,x,x,x,x,x\r\n";
// Levels 1 to 2 on one page, with 2 * 3 = 6 stars. FromTexts accepts a page that is not full; ten
// levels a page is demanded of the packaged tables above.
const std::string kBig = kHead + "1,1,2,岛,0,img,1,6,1~100\r\n";
const std::string kLevels = kHead + "1,4,1,1,1~50,1~10,1,1\r\n2,5,1,1,1~50,1~10,1,2\r\n";
const std::string kRank = kHead + "3001,4,10001,1,1~50,1~10,10001,1\r\n";
// The last comma of the first row counts: it makes the empty seventh cell, without which the row
// is refused as too short.
const std::string kProps = kHead + "1001,4,步,说明,0,img,\r\n3,0,券,说明,0,img,tiaozhanquan\r\n";

TEST(GameTablesLoad, SmallValidSetLoads) {
    const GameTables tables = GameTables::FromTexts(kBig, kLevels, kRank, kProps);
    EXPECT_EQ(tables.Levels().size(), 2u);
    // FindLevel covers both tables, hall and challenge, and answers null for an id in neither.
    EXPECT_EQ(tables.FindLevel(3001)->gameLevel, 10001);
    EXPECT_EQ(tables.FindLevel(3002), nullptr);
    EXPECT_EQ(tables.FindLevel(0), nullptr);
    EXPECT_EQ(LevelText(*tables.FindLevel(2)), "1-2");
}

TEST(GameTablesLoad, RefusesTablesItCannotUse) {
    // With LF line ends the whole text is one header row, so no level is found, and that must be
    // an error too. SmallLevel at the int limit gives 2 + 2147483647 - 1 = 2147483648, one more
    // than int holds, so the check must not compute it in int.
    const BrokenCase cases[] = {
        {"trailing ; in a reward", kBig, kHead + "1,4,1,1,1~50;,1~10,1,1\r\n2,5,1,1,1~50,1~10,1,2\r\n", kRank, kProps},
        {"levels out of order", kBig, kHead + "2,4,1,1,,,1,1\r\n1,5,1,1,,,1,2\r\n", kRank, kProps},
        {"game type 8", kBig, kHead + "1,8,1,1,,,1,1\r\n2,5,1,1,,,1,2\r\n", kRank, kProps},
        {"GameLevel 10000", kBig, kHead + "1,4,10000,1,,,1,1\r\n2,5,1,1,,,1,2\r\n", kRank, kProps},
        {"short level row", kBig, kHead + "1,4,1,1,,,1\r\n2,5,1,1,,,1,2\r\n", kRank, kProps},
        {"LF line ends", kBig, "a\nb\n1,4,1,1,,,1,1\n2,5,1,1,,,1,2\n", kRank, kProps},
        {"no 3001", kBig, kLevels, kHead + "3002,4,10001,1,,,10001,1\r\n", kProps},
        {"challenge gap", kBig, kLevels, kRank + "3003,4,10002,1,,,10001,2\r\n", kProps},
        {"chapter misses a level", kHead + "1,1,1,岛,0,img,1,3,1~1\r\n", kLevels, kRank, kProps},
        {"chapter not from 1", kHead + "1,2,2,岛,0,img,1,3,1~1\r\n", kLevels, kRank, kProps},
        {"SmallLevel disagrees", kBig, kHead + "1,4,1,1,,,1,1\r\n2,5,1,1,,,1,3\r\n", kRank, kProps},
        // MinLevel + SmallLevel - 1 once overflowed int.
        {"SmallLevel at the int limit", kHead + "1,1,1,岛,0,img,1,3,1~1\r\n2,2,2,岛,0,img,1,3,1~1\r\n",
         kHead + "1,4,1,1,,,1,1\r\n2,5,1,1,,,2,2147483647\r\n", kRank, kProps},
        {"MaxLevel at the int limit", kHead + "1,1,2147483647,岛,0,img,1,6,1~100\r\n", kLevels, kRank, kProps},
        {"prop id repeated", kBig, kLevels, kRank, kProps + "1001,4,步,说明,0,img,\r\n"},
        {"prop row of 6 cells", kBig, kLevels, kRank, kHead + "1001,4,步,说明,0,img\r\n3,0,券,说明,0,img,tiaozhanquan\r\n"},
        {"no coupon row", kBig, kLevels, kRank, kHead + "1001,4,步,说明,0,img,\r\n"},
        {"bad flag", kBig, kLevels, kRank, kHead + "1001,4,步,说明,x,img,\r\n3,0,券,说明,0,img,tiaozhanquan\r\n"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A bad cell must also surface as TableError, so that a caller can handle a faulty cell
        // and a broken rule alike.
        EXPECT_THROW(GameTables::FromTexts(c.bigLevel, c.level, c.rank, c.props), TableError);
    }
}

TEST(GameTablesLoad, MissingFolderIsAnError) {
    EXPECT_THROW(GameTables::Load("/nonexistent-kesh-assets"), TableError);
}

TEST(Offers, PricesAreUniqueWithinEachRow) {
    const Offers& o = StandardOffers();
    const auto unique = [](auto const& offers) {
        std::set<int> prices;
        for (const auto& offer : offers) prices.insert(offer.diamond);
        // A repeated price is stored once in the set, which then comes out smaller than the list.
        // Each list is tested alone, so two lists may share a price.
        return prices.size() == offers.size();
    };
    EXPECT_TRUE(unique(o.hearts));
    EXPECT_TRUE(unique(o.coins));
    EXPECT_TRUE(unique(o.coupons));
    for (int id : {1006, 1007, 1008}) EXPECT_EQ(o.FindPropPrice(id)->itype, 0) << id;
}

}  // namespace
}  // namespace server
