// Prop catalogues, the bag, using props and buying them all or nothing.

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

class ItemsTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        token = Login("items");
    }
    std::string token;
};

TEST_F(ItemsTest, EachGameGetsItsOwnCatalogue) {
    // Catalogue order counts, as vectors are compared. Game 7 has no props and must answer with an
    // empty list.
    const std::map<int, std::vector<int>> expected = {
        {4, {1001, 1002, 1003, 1004, 1005}}, {5, {1006, 1007, 1008}}, {6, {1009, 1010}}, {7, {}}};
    for (const auto& [game, ids] : expected) {
        const json items = Post("/app/game/get_items", {{"game_id", std::to_string(game)}}, token)["data"]["items"];
        std::vector<int> actual;
        for (const json& item : items) {
            actual.push_back(item["id"]);
            EXPECT_EQ(item["game_id"], game);
            EXPECT_FALSE(item["item_name"].get<std::string>().empty());
        }
        EXPECT_EQ(actual, ids) << game;
    }
    const json brick = Post("/app/game/get_items", {{"game_id", "5"}}, token)["data"]["items"];
    for (const json& item : brick) EXPECT_EQ(item["itype"], 0);
    const json linkup = Post("/app/game/get_items", {{"game_id", "6"}}, token)["data"]["items"];
    // The itype names the currency: 0 diamonds, 1 gold. Prop 1010 is the gold one here, and the
    // buying test sees it cost 100 gold.
    EXPECT_EQ(linkup[0]["itype"], 0);
    EXPECT_EQ(linkup[1]["itype"], 1);
}

TEST_F(ItemsTest, TheBagListsEveryPropAndCouponsEvenAtZero) {
    const json bag = Post("/app/game/get_my_items", {}, token)["data"];
    ASSERT_EQ(bag["game_items"].size(), 10u);
    for (const json& item : bag["game_items"]) EXPECT_EQ(item["item_number"], 0);
    EXPECT_EQ(bag["game_items"][6]["item_id"], 1007);
    EXPECT_EQ(bag["game_items"][6]["game_id"], 5);
    ASSERT_EQ(bag["system_items"].size(), 1u);
    EXPECT_EQ(bag["system_items"][0], (json{{"item_number", 5}, {"item_key", "tiaozhanquan"}, {"item_name", "挑战券"}}));
}

TEST_F(ItemsTest, UsingAPropTakesOneOfThatGamesProps) {
    Server().Seed({{"users", {{{"unique_id", "items"}, {"items", {{"1002", 1}, {"1009", 2}}}}}}});
    // The account owns a 1002, so this refusal is about the game alone, and it must leave that one
    // for the valid call two lines down.
    EXPECT_REFUSED(Post("/app/game/use_item", {{"game_id", "5"}, {"item_id", "1002"}}, token), "参数错误");
    EXPECT_REFUSED(Post("/app/game/use_item", {{"game_id", "4"}, {"item_id", "42"}}, token), "参数错误");
    EXPECT_OK(Post("/app/game/use_item", {{"item_id", "1002"}, {"game_id", "4"}}, token));
    // The one seeded 1002 is gone now; the count must stop at 0, not go below.
    EXPECT_REFUSED(Post("/app/game/use_item", {{"game_id", "4"}, {"item_id", "1002"}}, token), "道具数量不足");
    EXPECT_EQ(PropCount(token, 1002), 0);
    EXPECT_EQ(PropCount(token, 1009), 2);
}

TEST_F(ItemsTest, BuyingAListIsAllOrNothing) {
    // 100 diamonds and 1000 gold at the start.
    struct Case {
        httplib::Params fields;
        const char* refusal;
        int diamonds;
        int coin;
    };
    // The cases share one account and run in order, so the last two columns are the totals after
    // each step. The first trims spaces, skips the empty entry and buys 1006 twice, for 55
    // diamonds in all: 100 - 55 = 45. A list with one unknown id, one of another game or no id at
    // all is refused whole. A price sent by the client is ignored: 1010 still costs 100 gold, 800
    // - 100 = 700.
    const Case cases[] = {
        {{{"item_id", " 1006, 1007 ,,1006"}, {"game_id", "5"}}, nullptr, 45, 1000},
        {{{"item_id", "1002"}}, nullptr, 45, 800},
        {{{"item_id", "1001,1001,1001"}}, "钻石不足", 45, 800},
        {{{"item_id", "1003,1003,1003"}}, "金币不足", 45, 800},
        {{{"item_id", "1008,9999"}}, "参数错误", 45, 800},
        {{{"item_id", "1008,abc"}}, "参数错误", 45, 800},
        {{{"item_id", "1001"}, {"game_id", "5"}}, "参数错误", 45, 800},
        {{{"item_id", ","}}, "参数错误", 45, 800},
        {{{"item_id", "1010"}, {"price", "0"}}, nullptr, 45, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.begin()->second);
        const json reply = Post("/app/game/exchange_item", c.fields, token);
        if (c.refusal) {
            EXPECT_REFUSED(reply, c.refusal);
        } else {
            EXPECT_OK(reply);
        }
        // Read after every case, since a refused purchase must leave both balances as they were.
        const json totals = Totals(token);
        EXPECT_EQ(totals["diamond"], c.diamonds);
        EXPECT_EQ(totals["coin"], c.coin);
    }
    EXPECT_EQ(PropCount(token, 1006), 2);
    EXPECT_EQ(PropCount(token, 1007), 1);
    // 1008 stood first in two refused lists, so a count above 0 would mean that part of a list had
    // been bought.
    EXPECT_EQ(PropCount(token, 1008), 0);
    EXPECT_EQ(PropCount(token, 1001), 0);
    EXPECT_EQ(PropCount(token, 1010), 1);
}

}  // namespace
}  // namespace server::testing
