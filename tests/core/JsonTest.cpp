#include "platform/core/Json.h"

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

struct Reply {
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
        ASSERT_TRUE(parsed) << c.text;
        r.ReadJson(*parsed);
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_EQ(r.msg, c.msg) << c.text;
        EXPECT_EQ(r.items.size(), c.items) << c.text;
    }
    Reply r;
    r.ReadJson(*engine::json::Parse(R"({"items":[{"item_id":"1006","price":30}]})"));
    EXPECT_EQ(r.items[0].item_id, 1006);
    EXPECT_EQ(r.items[0].price, "30");
}

TEST(Json, ParseRejectsWhatIsNotJson) {
    for (const char* bad : {"", "<html>500</html>", "{\"code\":1", "nul"}) {
        EXPECT_FALSE(engine::json::Parse(bad)) << bad;
    }
}
