// The server must cut tables exactly as the client does, or the two would
// disagree on the number of levels.

#include "server/CsvTable.h"

#include <gtest/gtest.h>

namespace server {
namespace {

// Parse ends a row at the carriage return alone, so each line feed opens the next row's first
// cell, and the final CRLF leaves a fifth row holding just a line feed.
TEST(CsvTable, CrLfRowsKeepTheLineFeedInTheFirstCell) {
    const CsvTable table = CsvTable::Parse("h1,h2\r\nd1,d2\r\n1,a\r\n2,b,\r\n");
    ASSERT_EQ(table.Rows().size(), 5u);
    EXPECT_EQ(table.Rows()[2][0], "\n1");
    EXPECT_EQ(table.Rows()[3], (CsvRow{"\n2", "b", ""}));
    EXPECT_EQ(table.Rows()[4], (CsvRow{"\n"}));

    // The index is the row's place in Rows(): rows 0 and 1 are headers, and row 4 has no integer
    // in its first cell.
    const auto used = table.DataRows();
    ASSERT_EQ(used.size(), 2u);
    EXPECT_EQ(used[0].first, 2u);
    EXPECT_EQ(used[1].first, 3u);
}

TEST(CsvTable, LineFeedOnlyTextIsOneRowAndLoadsNothing) {
    const CsvTable table = CsvTable::Parse("h1,h2\nd1,d2\n1,a\n");
    EXPECT_EQ(table.Rows().size(), 1u);
    EXPECT_TRUE(table.DataRows().empty());
}

TEST(CsvTable, CommentRowsAndQuotesAreNotSpecial) {
    // The comment row and the quoted 3 drop out for lack of an integer first cell; a comma cuts
    // even inside quotes.
    const CsvTable table = CsvTable::Parse("h\rh\r# note,x\r\"3\",y\r4,\"a,b\"\r");
    const auto used = table.DataRows();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(*used[0].second, (CsvRow{"4", "\"a", "b\""}));
}

TEST(CsvCells, Integers) {
    struct Case {
        const char* text;
        bool isRowKey;
        std::optional<int> value;  // nothing: ParseIntCell throws
    };
    // Blank text splits the two functions: it is no row key, yet ParseIntCell reads it as 0
    // instead of throwing.
    const Case cases[] = {
        {" 42 ", true, 42},       {"\n7", true, 7},         {"+5", true, 5},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"", false, 0},           {"  ", false, 0},         {"4x", false, std::nullopt},
        {"2147483648", false, std::nullopt},                {"1.5", false, std::nullopt},
        {"-", false, std::nullopt}, {"1 2", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsIntegerCell(c.text), c.isRowKey);
        if (c.value) {
            EXPECT_EQ(ParseIntCell(c.text), *c.value);
        } else {
            EXPECT_THROW(ParseIntCell(c.text), CsvError);
        }
    }
}

TEST(CsvCells, FlagsAreTrueOnlyForZero) {
    EXPECT_TRUE(ParseFlagCell("0"));
    EXPECT_TRUE(ParseFlagCell(" 0 "));
    EXPECT_FALSE(ParseFlagCell("1"));
    // A blank cell, which ParseIntCell reads as 0, must not pass for a written 0 here.
    EXPECT_FALSE(ParseFlagCell(""));
    EXPECT_THROW(ParseFlagCell("yes"), CsvError);
}

TEST(CsvCells, RewardLists) {
    struct Case {
        const char* text;
        std::optional<RewardList> reward;  // nothing: an error
    };
    // The type, 0 to 2, picks the RewardList slot. A repeated type overwrites: 1~3;1~4 gives 4,
    // not 7. An empty cell is no reward, but the empty entry after a trailing semicolon is an
    // error.
    const Case cases[] = {
        {"", RewardList{0, 0, 0}},         {"0~5;1~200", RewardList{5, 200, 0}},
        {"2~10", RewardList{0, 0, 10}},    {"1~3;1~4", RewardList{0, 4, 0}},
        {" 1~3~9 ", RewardList{0, 3, 0}},  {"3~1", std::nullopt},
        {"1~3;", std::nullopt},            {"5", std::nullopt},
        {"-1~2", std::nullopt},            {"1~x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.reward) {
            EXPECT_EQ(ParseRewardCell(c.text), *c.reward);
        } else {
            EXPECT_THROW(ParseRewardCell(c.text), CsvError);
        }
    }
}

}  // namespace
}  // namespace server
