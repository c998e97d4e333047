/*
 * Pins down the helpers that table loading rests on, from cutting CSV text into rows and cells to
 * parsing integers, flags and reward lists, and also the random, angle, curve and date helpers.
 * SplitCSV hands out raw cells, so ForEachDataRow and GetNewInt have to cope with the line feeds
 * left at the front of rows. The random test seeds the shared generator and the date test changes
 * the time zone of the whole process for a moment.
 */
#include "foundation/DataMgr.h"
#include "foundation/NumberMgr.h"

#include "platform/assets/Resources.h"
#include "platform/core/Random.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

namespace {

TEST(DataMgrTest, CutsRowsAtCarriageReturnsAndCellsAtCommas) {
    // Rows end at the carriage return alone, so the line feed of each pair opens the next row. The
    // four lines therefore give five rows, the last one holding just the final line feed.
    const CsvTable table = DataMgr::SplitCSV("h1,h2\r\nd1,d2\r\n1,a\r\n2,b,\r\n");
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(table[2], (CsvRow{"\n1", "a"}));
    EXPECT_EQ(table[3], (CsvRow{"\n2", "b", ""}));
    EXPECT_EQ(table[4], (CsvRow{"\n"}));

    std::vector<CsvRow> used;
    DataMgr::ForEachDataRow(table, [&](const CsvRow& row) { used.push_back(row); });
    // Both heading rows and the lone line feed drop out, which leaves the rows starting with 1 and
    // 2.
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(NumberMgr::GetNewInt(used[0][0]), 1);
    EXPECT_EQ(used[1].size(), 3u);
}

TEST(DataMgrTest, SkipsRowsWhoseFirstCellIsNoInteger) {
    struct Case {
        const char* text;
        size_t usedRows;
    };
    const Case cases[] = {
        {"h\rh\r1,a\r2,b", 2},               // CR only
        {"h\nh\n1,a\n2,b\n", 0},             // LF only: one single line
        {"h\rh\r# note,x\r\r3,c\r", 1},      // comment and blank rows
        {"h\rh\r\"4\",q\r 5 ,r\r+6,s\r", 2},  // quotes are plain characters
        {"h\rh\r99999999999,big\r", 0},      // outside 32 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t used = 0;
        // The first cell alone decides whether a row counts. In the fourth case the quoted 4 is no
        // integer, while 5 with blanks around it and +6 are, so two rows are used.
        DataMgr::ForEachDataRow(DataMgr::SplitCSV(c.text), [&](const CsvRow&) { ++used; });
        EXPECT_EQ(used, c.usedRows);
    }
}

TEST(DataMgrTest, ReadsTableResourcesAndFailsOnMissingOnes) {
    kesh::test::HeadlessWorld world;
    const auto root = world.DataDir() / "assets";
    // The directory has to exist first, because opening an ofstream does not create it.
    std::filesystem::create_directories(root / "T");
    // Binary mode keeps the row ends exactly as written. The temporary stream closes at the end of
    // this statement, so the text is on disk before ReadCSV looks for it.
    std::ofstream(root / "T" / "Small.csv", std::ios::binary) << "a,b\r\nc,d\r\n7,x\r\n";
    engine::Resources::Get().AddRoot(root);

    // The name is given relative to the added root and without its .csv ending.
    const CsvTable table = DataMgr::ReadCSV("T/Small");
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[2][1], "x");
    EXPECT_THROW(DataMgr::ReadCSV("T/Missing"), std::runtime_error);
}

TEST(NumberMgrTest, GetNewIntTrimsAndRejectsEverythingElse) {
    struct Good {
        const char* text;
        int value;
    };
    // Blank text reads as 0 and is no error. The smallest int is written as a subtraction because
    // 2147483648 by itself does not fit an int.
    const Good good[] = {{" 42 ", 42}, {"", 0}, {" \t", 0}, {"\n-7", -7}, {"+3", 3},
                         {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}};
    for (const Good& g : good) {
        SCOPED_TRACE(g.text);
        EXPECT_EQ(NumberMgr::GetNewInt(g.text), g.value);
    }
    for (const char* bad : {"4x", "1.5", "- 1", "+", "0x10", "1 2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(NumberMgr::GetNewInt(bad), std::invalid_argument);
    }
    // The first two lie one step outside the int range. They are well-formed numbers, so they
    // raise out_of_range and not the invalid_argument of malformed text.
    for (const char* huge : {"2147483648", "-2147483649", "99999999999999999999"}) {
        SCOPED_TRACE(huge);
        EXPECT_THROW(NumberMgr::GetNewInt(huge), std::out_of_range);
    }
}

TEST(NumberMgrTest, GetBoolIsInvertedAndStrict) {
    // Zero means true and any other integer means false, after trimming. A word throws instead of
    // passing for false.
    EXPECT_TRUE(NumberMgr::GetBool("0"));
    EXPECT_TRUE(NumberMgr::GetBool(" 0\r"));
    EXPECT_FALSE(NumberMgr::GetBool("1"));
    EXPECT_FALSE(NumberMgr::GetBool("-3"));
    EXPECT_FALSE(NumberMgr::GetBool(""));
    EXPECT_THROW(NumberMgr::GetBool("yes"), std::invalid_argument);
}

TEST(NumberMgrTest, GetRewardListReadsIndexedAmounts) {
    struct Case {
        const char* text;
        RewardList list;
    };
    // Each piece is an index and an amount joined by a tilde, and the list has three places that
    // start at 0. A repeated index overwrites: "1~3;1~4" leaves 4 in place 1, not the sum 7.
    const Case cases[] = {
        {"", {0, 0, 0}},
        {"0~5;1~200", {5, 200, 0}},
        {"2~10", {0, 0, 10}},
        {"1~3;1~4", {0, 4, 0}},
        {" 0~1 ; 2~ 9 ", {1, 0, 9}},
        {"1~5~99", {0, 5, 0}},  // parts after the second are ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberMgr::GetRewardList(c.text), c.list);
    }
    struct Bad {
        const char* text;
        bool outOfRange;
    };
    // An index outside 0 to 2 raises out_of_range. A piece that lacks a numeric amount raises
    // invalid_argument, and a closing semicolon counts as such a piece.
    const Bad bad[] = {{"3~1", true}, {"-1~1", true}, {"0~5;", false}, {"5", false}, {"0~x", false}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        if (b.outOfRange) {
            EXPECT_THROW(NumberMgr::GetRewardList(b.text), std::out_of_range);
        } else {
            EXPECT_THROW(NumberMgr::GetRewardList(b.text), std::invalid_argument);
        }
    }
}

TEST(NumberMgrTest, RandomHelpersCoverTheirRanges) {
    // A fixed seed makes the draws repeatable, so the set comparisons below cannot fail on some
    // runs and pass on others.
    engine::Random::Seed(7);
    EXPECT_EQ(NumberMgr::GetRandom(5, 5), 5);
    // Equal bounds give the bound itself, although the range 2 to 4 further down also yields 5.
    EXPECT_EQ(NumberMgr::GetPlusMinusRandom(3, 3), 3);

    std::set<int> inclusive;
    std::set<int> plusMinus;
    // With so few possible results, 2000 draws are ample for each of them to turn up.
    for (int i = 0; i < 2000; ++i) {
        inclusive.insert(NumberMgr::GetRandom(1, 3));
        plusMinus.insert(NumberMgr::GetPlusMinusRandom(2, 4));
    }
    EXPECT_EQ(inclusive, (std::set<int>{1, 2, 3}));
    // The positive side reaches one past max, the negative stops short of -min.
    EXPECT_EQ(plusMinus, (std::set<int>{-4, -3, 2, 3, 4, 5}));
}

TEST(NumberMgrTest, GetAngleMeasuresFromMinusY) {
    struct Case {
        engine::Vec2 from, to;
        float degrees;
    };
    // The results match atan2(dy, dx) in degrees plus 90, taken on from minus to. For {5,5} and
    // {4,4} that is 45 + 90 = 135. For {-1,-1} it is -135 + 90 = -45, so callers can get a
    // negative angle and not 315.
    const Case cases[] = {
        {{0, 1}, {0, 0}, 180.0f},   // along +y
        {{1, 0}, {0, 0}, 90.0f},    // along +x
        {{0, -1}, {0, 0}, 0.0f},    // along -y
        {{-1, 0}, {0, 0}, 270.0f},  // along -x
        {{-1, -1}, {0, 0}, -45.0f},
        {{5, 5}, {4, 4}, 135.0f},
        {{2, 2}, {2, 2}, 90.0f},  // equal points: no direction, no NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y);
        const float angle = NumberMgr::GetAngle(c.from, c.to);
        EXPECT_FALSE(std::isnan(angle));
        EXPECT_NEAR(angle, c.degrees, 1e-4f);
    }
}

TEST(NumberMgrTest, GetBezierPointInterpolatesTwice) {
    const engine::Vec3 start{0, 0, 0}, center{10, 20, 2}, end{20, 0, 4};
    EXPECT_EQ(NumberMgr::GetBezierPoint(0.0f, start, center, end), start);
    EXPECT_EQ(NumberMgr::GetBezierPoint(1.0f, start, center, end), end);
    // Halfway along both legs lie {5,10,1} and {15,10,3}, and halfway between those lies
    // {10,10,2}.
    EXPECT_EQ(NumberMgr::GetBezierPoint(0.5f, start, center, end), (engine::Vec3{10, 10, 2}));
    EXPECT_EQ(NumberMgr::GetBezierPoint(2.0f, start, center, end), (engine::Vec3{40, -80, 8}));  // not clamped
}

// Sets the TZ variable for the length of a scope and puts the earlier state back afterwards, so
// one case cannot shift the dates of the next.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        // The C library takes up a changed TZ here; the destructor needs the same call after
        // restoring it.
        tzset();
    }
    ~TimeZone() {
        if (saved_.empty()) unsetenv("TZ");
        else setenv("TZ", saved_.c_str(), 1);
        tzset();
    }

private:
    std::string saved_;
};

TEST(NumberMgrTest, GetTimeWritesTheLocalDate) {
    struct Case {
        const char* zone;
        int64_t time;
        const char* text;
    };
    // POSIX zone text gives the hours to add to reach UTC, so "CST-8" lies eight hours ahead of
    // it.
    const Case cases[] = {
        {"CST-8", 0, "1970年01月01日"},
        {"CST-8", 86400, "1970年01月02日"},
        {"UTC0", 86399, "1970年01月01日"},
        {"CST-8", 86399, "1970年01月02日"},  // 07:59 the next morning in UTC+8
        {"UTC0", 1700000000, "2023年11月14日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Has to stay alive across the GetTime call, since its destructor restores the old zone.
        TimeZone zone(c.zone);
        EXPECT_EQ(NumberMgr::GetTime(c.time), c.text);
    }
}

}  // namespace
