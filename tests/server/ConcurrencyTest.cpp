// One-shot claims under many simultaneous requests: exactly one pays.

#include "tests/server/ServerFixture.h"

#include <thread>

namespace server::testing {
namespace {

// Sends the same request from many threads at once and counts how many are answered with code 1.
// Race does the sending and counting, and the tests then read the account's totals, because the
// number of successes alone does not show how often something was paid. Some requests must succeed
// once, while others may succeed every time and yet pay only once.
class ConcurrencyTest : public ServerTest {
protected:
    // Fires `count` copies of the same request at once on separate
    // connections; returns how many answered code 1.
    int Race(const std::string& path, const httplib::Params& fields, const std::string& token, int count = 16) {
        std::atomic<int> successes{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i) {
            // Capturing by reference holds because every thread is joined before the counters and
            // arguments go out of scope.
            threads.emplace_back([&] {
                httplib::Client client("127.0.0.1", Server().Port());
                const httplib::Result result = client.Post(path.c_str(), httplib::Headers{{"Auth", token}}, fields);
                const json body = result ? json::parse(result->body, nullptr, false) : json();
                // Only a missing or unusable answer is a failure here. A proper refusal, as the
                // losers of a race get, adds to neither counter.
                if (!result || result->status != 200 || !body.is_object()) {
                    ++failures;
                } else if (body.value("code", 0) == 1) {
                    ++successes;
                }
            });
        }
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(failures, 0);
        return successes;
    }
};

TEST_F(ConcurrencyTest, EachOneShotClaimPaysOnce) {
    const std::string token = Login("racer");
    const std::string mail = std::to_string(
        Post("/app/email/list", {{"cur_page", "1"}}, token)["data"]["list"][0]["id"].get<int>());
    EXPECT_EQ(Race("/app/email/get_reward", {{"id", mail}}, token), 1);
    // The account starts with 100, so the mail's 50 was paid once; a second payment would show
    // 200.
    EXPECT_EQ(Totals(token)["diamond"], 150);

    EXPECT_EQ(Race("/app/user/sign_in", {}, token), 1);
    EXPECT_EQ(Race("/app/game/share_success", {}, token), 1);

    // Two new mails wait, and the one winning request has to take both, leaving nothing for the
    // other 15.
    Server().Seed({{"users", {{{"unique_id", "racer"}, {"mails", {{{"coin", 7}}, {{"coin", 11}}}}}}}});
    EXPECT_EQ(Race("/app/email/get_all_rewards", {}, token), 1);

    // With nine levels cleared, level 10 is the next to play.
    Server().Seed({{"users", {{{"unique_id", "racer"}, {"cleared_levels", 9}, {"stars", 3}}}}});
    ASSERT_EQ(Post("/app/game/start", {{"game_id", std::to_string(Tables().FindLevel(10)->gameType)},
                                       {"level_id", "10"}}, token).value("code", 0), 1);
    // Taken after the start, so the comparison below covers only what the win pays.
    const json before = Totals(token);
    // Every report of the same win answers 1, but only one pays.
    EXPECT_EQ(Race("/app/game/end", {{"game_id", std::to_string(Tables().FindLevel(10)->gameType)},
                                     {"level_id", "10"}, {"status", "1"}, {"score", "9"}, {"stars", "3"}}, token),
              16);
    EXPECT_EQ(Totals(token)["coin"], before["coin"].get<int>() + Tables().FindLevel(10)->firstPass[1]);
    EXPECT_EQ(Race("/app/game/get_rewards", {{"big_id", "1"}}, token), 1);
}

TEST_F(ConcurrencyTest, AnOrderIsCreditedOnceHoweverOftenItIsConfirmed) {
    const std::string token = Login("racer");
    const std::string sn = Post("/app/order/submit", {{"goods_id", "1"}}, token)["data"]["pay_sn"];
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", Server().Port());
            // The answers are ignored; the balance at the end decides.
            client.Post("/app/pay/confirm", "sn=" + sn, "application/x-www-form-urlencoded");
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(Race("/app/pay/apple_verify", {{"p", "r"}, {"sn", sn}}, token, 8), 8);
    // 100 at the start plus 60 for the order. It was confirmed eight times and then verified eight
    // times, and a second credit would show 220.
    EXPECT_EQ(Totals(token)["diamond"], 160);
}

TEST_F(ConcurrencyTest, PurchasesNeverOverdrawTheBalance) {
    const std::string token = Login("racer");
    // 100 diamonds buy exactly two 50-diamond gold packs.
    EXPECT_EQ(Race("/app/game/get_coin", {{"diamond", "50"}}, token), 2);
    const json totals = Totals(token);
    EXPECT_EQ(totals["diamond"], 0);
    // Two packs of 600 on top of the starting 1000 give 2200; the other 14 requests bought
    // nothing.
    EXPECT_EQ(totals["coin"], 1000 + 2 * 600);
}

}  // namespace
}  // namespace server::testing
