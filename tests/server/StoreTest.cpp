// Purchases charge the server's own prices, whatever the client posts; orders
// are credited once, only to their owner.

#include "tests/server/ServerFixture.h"

#include <regex>

namespace server::testing {
namespace {

class StoreTest : public ServerTest {
protected:
    // The base SetUp must run first, since Login needs a running server. The new account starts
    // with 100 diamonds, the base for the totals below.
    void SetUp() override {
        ServerTest::SetUp();
        token = Login("buyer");
    }
    std::string token;
};

TEST_F(StoreTest, GoodsListsTheOffersWithTodaysLimits) {
    const json goods = Post("/app/game/goods", {{"platform", "6"}, {"bundle_id", "com.example"}}, token)["data"];
    // ASSERT stops the test here, so the indexing below can't run past a shorter list.
    ASSERT_EQ(goods["goods"].size(), 3u);
    EXPECT_EQ(goods["goods"][0]["goods_id"], "1");
    EXPECT_EQ(goods["goods"][0]["price"], "6.00");
    // Fields of the paid goods are strings while the diamond offers further down use numbers. JSON
    // comparison tells "60" from 60, so the types are checked too.
    EXPECT_EQ(goods["goods"][0]["diamond_number"], "60");
    EXPECT_EQ(goods["gifts"], json::array());
    EXPECT_EQ(goods["health"][0], (json{{"limit", 5}, {"diamond", 10}, {"health", 5}}));
    EXPECT_EQ(goods["coins"][1], (json{{"coin", 600}, {"diamond", 50}}));
    EXPECT_EQ(goods["tiaozhanquan"][2], (json{{"number", 10}, {"diamond", 160}}));
}

// The diamond field selects an offer by its price, and what the buyer gets comes from the server.
// An amount that matches no offer is refused, and so is text that isn't a number.
TEST_F(StoreTest, ThePostedPriceOnlyNamesAnOffer) {
    struct Case {
        const char* path;
        const char* diamond;
        const char* refusal;  // nullptr: bought
        int diamondsAfter;
        int healthAfter;
        int coinAfter;
        int couponsAfter;
    };
    // Starting from 100 diamonds, 30 hearts, 1000 gold, 5 coupons; each row
    // follows from the one before.
    const Case cases[] = {
        {"/app/game/get_health", "10", nullptr, 90, 35, 1000, 5},
        {"/app/game/get_health", "1", "商品不存在", 90, 35, 1000, 5},
        {"/app/game/get_coin", "0", "商品不存在", 90, 35, 1000, 5},
        {"/app/game/get_coin", "-10", "商品不存在", 90, 35, 1000, 5},
        {"/app/game/get_coin", "abc", "参数错误", 90, 35, 1000, 5},
        {"/app/game/get_coin", "50", nullptr, 40, 35, 1600, 5},
        {"/app/game/get_coupon", "20", nullptr, 20, 35, 1600, 6},
        {"/app/game/get_coupon", "90", "钻石不足", 20, 35, 1600, 6},
        {"/app/game/get_health", "20", nullptr, 0, 47, 1600, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.diamond);
        // The extra health and coin fields are bait: in the first row hearts must go from 30 to
        // 35, not up by 999.
        const json reply = Post(c.path, {{"diamond", c.diamond}, {"health", "999"}, {"coin", "999"}}, token);
        if (c.refusal) {
            EXPECT_REFUSED(reply, c.refusal);
        } else {
            EXPECT_OK(reply);
        }
        // Totals are read back after refusals as well, so a refused purchase that still took or
        // gave something shows up in its own row.
        const json totals = Totals(token);
        EXPECT_EQ(totals["diamond"], c.diamondsAfter);
        EXPECT_EQ(totals["health"], c.healthAfter);
        EXPECT_EQ(totals["coin"], c.coinAfter);
        EXPECT_EQ(Coupons(token), c.couponsAfter);
    }
}

TEST_F(StoreTest, HeartOffersHaveADailyLimit) {
    // With 1000 diamonds, 950 are left after the first purchase, so the refusal that follows can
    // only come from the limit.
    Server().Seed({{"users", {{{"unique_id", "buyer"}, {"diamond", 1000}}}}});
    EXPECT_OK(Post("/app/game/get_health", {{"diamond", "50"}}, token));
    EXPECT_REFUSED(Post("/app/game/get_health", {{"diamond", "50"}}, token), "今日购买次数已用完");
    EXPECT_EQ(Post("/app/game/goods", {}, token)["data"]["health"][2]["limit"], 0);
    // Each offer counts by itself: using up the 50-diamond one leaves the 10-diamond one at 5.
    EXPECT_EQ(Post("/app/game/goods", {}, token)["data"]["health"][0]["limit"], 5);
    // Moves from Wednesday noon to Thursday noon, which gives the offer its one purchase back.
    Advance(24 * 3600);
    EXPECT_EQ(Post("/app/game/goods", {}, token)["data"]["health"][2]["limit"], 1);
    EXPECT_OK(Post("/app/game/get_health", {{"diamond", "50"}}, token));
}

// Follows one order through submit, page, cancel, confirm and a repeated confirm. The state is
// "10" while unpaid and "20" once paid, and only the first confirm adds diamonds.
TEST_F(StoreTest, AnOrderIsPaidOnItsPageAndCreditedOnce) {
    EXPECT_REFUSED(Post("/app/order/submit", {{"goods_id", "9"}}, token), "商品不存在");
    // The posted price of 0.01 must have no effect; the page below still asks for 30.00.
    const json submitted = Post("/app/order/submit", {{"goods_id", "2"}, {"price", "0.01"}}, token)["data"];
    const std::string sn = submitted["pay_sn"];
    // A letter and 30 digits need no escaping, so the number can go straight into the query string
    // and form body below.
    EXPECT_TRUE(std::regex_match(sn, std::regex("P[0-9]{14}[0-9]{16}"))) << sn;
    EXPECT_EQ(submitted["order_url"],
              "http://127.0.0.1:" + std::to_string(Server().Port()) + "/app/pay/page?sn=" + sn);
    // The test clock hasn't moved since the first submit, so order numbers can't rely on the time
    // alone to differ.
    EXPECT_NE(Post("/app/order/submit", {{"goods_id", "2"}}, token)["data"]["pay_sn"], sn);
    EXPECT_EQ(Post("/app/order/check_order", {{"order_sn", sn}}, token)["data"]["order_state"], "10");

    const httplib::Result page = Get("/app/pay/page?sn=" + sn);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("确认支付"), std::string::npos);
    EXPECT_NE(page->body.find("30.00"), std::string::npos);
    EXPECT_EQ(Get("/app/pay/page?sn=P0")->status, 404);

    const std::string form = "sn=" + sn;
    EXPECT_NE(page->body.find("取消支付"), std::string::npos);
    const httplib::Result cancelled = RawPost("/app/pay/cancel", form, "application/x-www-form-urlencoded");
    ASSERT_TRUE(cancelled);
    EXPECT_NE(cancelled->body.find("支付已取消"), std::string::npos);
    // Cancelling leaves the order unpaid rather than closing it, which is why the confirm below
    // still works.
    EXPECT_EQ(Post("/app/order/check_order", {{"order_sn", sn}}, token)["data"]["order_state"], "10");
    EXPECT_EQ(RawPost("/app/pay/cancel", "sn=P0", "application/x-www-form-urlencoded")->status, 404);

    const httplib::Result paid = RawPost("/app/pay/confirm", form, "application/x-www-form-urlencoded");
    ASSERT_TRUE(paid);
    EXPECT_NE(paid->body.find("支付成功"), std::string::npos);
    EXPECT_EQ(Post("/app/order/check_order", {{"order_sn", sn}}, token)["data"]["order_state"], "20");
    // 100 at the start plus 300 for this order makes 400; a second credit would show as 700.
    EXPECT_EQ(Totals(token)["diamond"], 400);

    const httplib::Result again = RawPost("/app/pay/confirm", form, "application/x-www-form-urlencoded");
    EXPECT_NE(again->body.find("订单已支付"), std::string::npos);
    EXPECT_EQ(Totals(token)["diamond"], 400);
}

// Another account gets the same refusal for a real order as for a number that doesn't exist, both
// when asking for its state and when sending a receipt.
TEST_F(StoreTest, OrdersBelongToTheirBuyer) {
    const std::string sn = Post("/app/order/submit", {{"goods_id", "1"}}, token)["data"]["pay_sn"];
    const std::string other = Login("someone-else");
    EXPECT_REFUSED(Post("/app/order/check_order", {{"order_sn", sn}}, other), "订单不存在");
    EXPECT_REFUSED(Post("/app/pay/apple_verify", {{"p", "receipt"}, {"sn", sn}}, other), "订单不存在");
    // The quote characters must be treated as part of an unknown order number, not as SQL.
    EXPECT_REFUSED(Post("/app/order/check_order", {{"order_sn", "' OR '1'='1"}}, token), "订单不存在");
    EXPECT_EQ(Totals(other)["diamond"], 100);
}

TEST_F(StoreTest, AReceiptCreditsItsOrderOnceAndARetryStillSucceeds) {
    const std::string sn = Post("/app/order/submit", {{"goods_id", "3"}}, token)["data"]["pay_sn"];
    // An empty receipt is refused without using up the order, which the next call still pays.
    EXPECT_REFUSED(Post("/app/pay/apple_verify", {{"p", ""}, {"sn", sn}}, token), "订单验证失败");
    EXPECT_OK(Post("/app/pay/apple_verify", {{"p", "receipt"}, {"sn", sn}}, token));
    // A client that lost the first reply may send the receipt again, so the repeat reports success
    // but adds nothing.
    EXPECT_OK(Post("/app/pay/apple_verify", {{"p", "receipt"}, {"sn", sn}}, token));
    // 100 + 680 = 780; crediting both calls would give 1460.
    EXPECT_EQ(Totals(token)["diamond"], 780);
}

TEST_F(StoreTest, AutoPayCreditsAtSubmit) {
    ServerSettings settings;
    settings.autoPay = true;
    // The account is in the database file, so the token from SetUp still works on the restarted
    // server.
    Restart(settings);
    const std::string sn = Post("/app/order/submit", {{"goods_id", "1"}}, token)["data"]["pay_sn"];
    EXPECT_EQ(Post("/app/order/check_order", {{"order_sn", sn}}, token)["data"]["order_state"], "20");
    // The 60 diamonds arrive with no confirm or receipt call: 100 + 60 = 160.
    EXPECT_EQ(Totals(token)["diamond"], 160);
}

}  // namespace
}  // namespace server::testing
