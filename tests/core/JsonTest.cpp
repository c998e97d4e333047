/*
 * Checks how JSON text is parsed and read into typed fields: which texts are refused, how numbers
 * and strings convert into each other, and what happens to integers that do not fit. The tests run
 * through lists of texts with the expected outcome. Records read themselves by calling Field once
 * per key, and a key that is missing or unreadable leaves the field as it was. Targets therefore
 * start from telltale values, which separates "left alone" from "read".
 */
#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    int item_id = 0;
    std::string price;
    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "item_id", item_id);
        engine::json::Field(j, "price", price);
    }
};

// The items list shows that Field also reads arrays of records that have a ReadJson of their own.
struct Reply {
    // No readable case supplies -5 or "default", so finding them afterwards proves that the field
    // was not written.
    int code = -5;
    std::string msg = "default";
    float rate = 0;
    std::vector<Item> items;
    void ReadJson(const engine::json::Json& j) {
        engine::json::Field(j, "code", code);
        engine::json::Field(j, "msg", msg);
        engine::json::Field(j, "rate", rate);
        engine::json::Field(j, "items", items);
    }
};

}  // namespace

TEST(Json, RecordsReadLenientlyAcrossNumbersAndStrings) {
    struct Case {
        const char* text;
        int code;
        std::string msg;
        size_t items;
    };
    const Case cases[] = {
        {R"({"code":1,"msg":"ok"})", 1, "ok", 0},
        {R"({"code":"1","msg":7})", 1, "7", 0},                       // numeric string and number
        {R"({"code":" -1 "})", -1, "default", 0},                     // missing key keeps the default
        {R"({"code":"abc","msg":null})", -5, "default", 0},           // unreadable keeps the default
        {R"({"code":1,"items":[{"item_id":"1006","price":30}]})", 1, "default", 1},
        {R"({"code":99999999999})", -5, "default", 0},                // out of int range
    };
    for (const Case& c : cases) {
        Reply r;
        auto parsed = engine::json::Parse(c.text);
        // Must stop the test on failure, since the next line dereferences the result.
        ASSERT_TRUE(parsed) << c.text;
        r.ReadJson(*parsed);
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_EQ(r.msg, c.msg) << c.text;
        EXPECT_EQ(r.items.size(), c.items) << c.text;
    }
    Reply r;
    // Conversion works in both directions inside a nested record: the text "1006" becomes the int
    // 1006, and the number 30 becomes the text "30".
    r.ReadJson(*engine::json::Parse(R"({"items":[{"item_id":"1006","price":30}]})"));
    EXPECT_EQ(r.items[0].item_id, 1006);
    EXPECT_EQ(r.items[0].price, "30");
}

TEST(Json, ParseRejectsWhatIsNotJson) {
    // Covers empty text, markup, an object cut off before its closing brace and an incomplete
    // null.
    for (const char* bad : {"", "<html>500</html>", "{\"code\":1", "nul"}) {
        EXPECT_FALSE(engine::json::Parse(bad)) << bad;
    }
}

namespace {

// Wraps inner in depth pairs of brackets, so Nested(2) gives [[1]].
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

}  // namespace

TEST(Json, NestingPastTheCapIsRefusedAndBracketsInTextDoNotCount) {
    engine::LogCapture log;
    // One JSON string that holds 1000 open brackets, an escaped quote and one more bracket. The
    // escaped quote does not end the string, so the bracket after it is text as well.
    const std::string manyBrackets = "\"" + std::string(1000, '[') + "\\\"[\"";
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    // The cap is inclusive: kMaxDepth levels are read and one more is refused.
    const Case cases[] = {
        {"at the cap", Nested(engine::json::kMaxDepth), true},
        {"one past the cap", Nested(engine::json::kMaxDepth + 1), false},
        {"a reply 100,000 deep", R"({"code":1,"msg":)" + Nested(100000) + "}", false},
        {"objects count too", std::string(200, '{') + std::string(200, '}'), false},
        {"brackets inside a string", R"({"code":1,"msg":)" + manyBrackets + "}", true},
    };
    for (const Case& c : cases) {
        const auto parsed = engine::json::Parse(c.text);
        EXPECT_EQ(parsed.has_value(), c.read) << c.what;
        // Both parsers must refuse the same texts, or the cap could be passed by choosing the
        // other one.
        EXPECT_EQ(engine::json::ParseOrdered(c.text).has_value(), c.read) << c.what;
        // What is read can be written back without running out of stack.
        if (parsed) EXPECT_FALSE(parsed->dump().empty()) << c.what;
    }
    EXPECT_TRUE(log.Contains("nested deeper than 128"));
}

TEST(Json, AnIntegerPastItsFieldsRangeIsCountedNeverWrapped) {
    struct Case {
        const char* text;
        bool fits;
        int value;  // when it fits
    };
    const Case cases[] = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648},
        {"4294967297", false, 0},             // 2^32 + 1 was read as 1
        {"4294967296", false, 0},             // 2^32 was read as 0
        {"18446744073709551615", false, 0},   // 2^64 - 1 was read as -1
        {"-2147483649", false, 0},
        {"2147483648.0", false, 0},
        {"\"99999999999\"", false, 0},        // a numeric string past the range
    };
    for (const Case& c : cases) {
        const auto v = engine::json::Parse(c.text);
        ASSERT_TRUE(v) << c.text;
        // A new check for each case, created before the reads, so that Failed() speaks for this
        // case alone.
        const engine::json::RangeCheck range;
        // No case has the value 7, so finding 7 after a refused read proves that nothing was
        // written. A wrapped 4294967297 would show up as 1.
        int out = 7;
        EXPECT_EQ(engine::json::Read(*v, out), c.fits) << c.text;
        EXPECT_EQ(out, c.fits ? c.value : 7) << c.text;
        EXPECT_EQ(range.Failed(), !c.fits) << c.text;
        int whole = 7;
        // Tried only on whole-number tokens, which leaves out 2147483648.0 and the quoted number.
        if (v->is_number_integer()) EXPECT_EQ(engine::json::ReadWhole(*v, whole), c.fits) << c.text;
    }
    const engine::json::RangeCheck clean;
    int out = 0;
    EXPECT_FALSE(engine::json::Read(*engine::json::Parse("\"abc\""), out));
    EXPECT_FALSE(clean.Failed()) << "text that is no number is not a range fault";
}

// Where Read refuses a value that is out of range, SaturatingInt still returns an int, the nearest
// end of the range.
TEST(Json, FileIntsSaturateWithALogLine) {
    engine::LogCapture log;
    struct Case {
        const char* text;
        int value;
    };
    // The fraction of 3.9 is dropped, giving 3, and 1e300 stops at 2147483647. The lowest int is
    // spelled as a subtraction because 2147483648 alone does not fit an int.
    const Case cases[] = {
        {"28", 28},
        {"3.9", 3},
        {"1e300", 2147483647},
        {"-1e300", -2147483647 - 1},
        {"18446744073709551615", 2147483647},
        {"-9223372036854775808", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::json::SaturatingInt(*engine::json::Parse(c.text), "fontSize"), c.value) << c.text;
    }
    // The label passed in starts the log line, which tells the reader which setting was cut.
    EXPECT_TRUE(log.Contains("fontSize: 1e+300 is past the int range, saturated"));
}
