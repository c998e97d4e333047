// Hearts come back one per interval on the server's clock, and the wait the
// client counts down to is never in the past.

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

class HeartRefillTest : public ServerTest {
protected:
    json Health() { return Post("/app/user/new_health", {}, token)["data"]; }
    void SpendHearts(int count) {
        Server().Seed({{"users", {{{"unique_id", "hearts"}, {"health", 30 - count}}}}});
    }
    std::string token;
};

TEST_F(HeartRefillTest, OneHeartPerIntervalUntilFull) {
    token = Login("hearts");
    EXPECT_EQ(Health(), (json{{"health", 30}, {"time_wait", 0}}));

    SpendHearts(3);  // the refill clock starts now
    const std::int64_t start = Now();
    EXPECT_EQ(Health(), (json{{"health", 27}, {"time_wait", start + 300}}));
    Advance(299);
    EXPECT_EQ(Health(), (json{{"health", 27}, {"time_wait", start + 300}}));
    Advance(1);
    EXPECT_EQ(Health(), (json{{"health", 28}, {"time_wait", start + 600}}));
    Advance(450);  // one more heart, the half interval is kept
    EXPECT_EQ(Health(), (json{{"health", 29}, {"time_wait", start + 900}}));
    Advance(10000);
    EXPECT_EQ(Health(), (json{{"health", 30}, {"time_wait", 0}}));
    // The totals and the lobby settle the same way.
    EXPECT_EQ(Totals(token)["health"], 30);
}

TEST_F(HeartRefillTest, StartingALevelFromFullStartsTheWait) {
    token = Login("hearts");
    ASSERT_EQ(Post("/app/game/start", {{"game_id", "4"}, {"level_id", "1"}}, token).value("code", 0), 1);
    const std::int64_t start = Now();
    Advance(120);
    EXPECT_EQ(Health(), (json{{"health", 29}, {"time_wait", start + 300}}));
    Advance(180);
    EXPECT_EQ(Health(), (json{{"health", 30}, {"time_wait", 0}}));
}

TEST_F(HeartRefillTest, HeartsAboveTheCapAreKeptAndDoNotGrow) {
    token = Login("hearts");
    Server().Seed({{"users", {{{"unique_id", "hearts"}, {"health", 35}}}}});
    Advance(3600);
    EXPECT_EQ(Health(), (json{{"health", 35}, {"time_wait", 0}}));
}

TEST_F(HeartRefillTest, TheIntervalIsASetting) {
    ServerSettings settings;
    settings.heartInterval = 60;
    Restart(settings);
    token = Login("hearts");
    SpendHearts(2);
    Advance(120);
    EXPECT_EQ(Health()["health"], 30);
}

}  // namespace
}  // namespace server::testing
