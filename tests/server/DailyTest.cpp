// The sign-in week, the share reward and the weekly ranking.

#include "server/LocalTime.h"
#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

using DailyTest = ServerTest;

TEST_F(DailyTest, TheWeekRunsMondayToSundayInLocalTime) {
    const std::string token = Login("signer");
    const json week = Post("/app/user/get_signed", {}, token)["data"];
    ASSERT_EQ(week["days"].size(), 7u);
    const std::int64_t monday = LocalWeekStart(Now());
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(week["days"][i]["day"], AddLocalDays(monday, i));
        EXPECT_EQ(week["days"][i]["date"], LocalDate(AddLocalDays(monday, i)));
        EXPECT_EQ(week["days"][i]["status"], 0);
    }
    EXPECT_EQ(week["days"][2]["reward"], (json{{"type", 0}, {"data", 5}}));
    EXPECT_EQ(week["day_count"], 0);
    EXPECT_EQ(week["full_rewards"], (json{{"type", 2}, {"data", 50}}));
}

TEST_F(DailyTest, SignInIsOncePerDayAndASevenDayWeekOpensTheBox) {
    const std::string token = Login("signer");
    // Monday of the next week, so that all seven days can be signed.
    Advance(AddLocalDays(LocalWeekStart(Now()), 7) + 3600 - Now());
    // These mirror the account's starting totals and take each reward as the server should. Hearts
    // start at the cap of 30 and only rise here, so the day-long jumps add none by refill and
    // health stays exact.
    int diamonds = 100;
    int coin = 1000;
    int health = 30;
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        const json signedIn = Post("/app/user/sign_in", {}, token);
        EXPECT_OK(signedIn);
        EXPECT_EQ(signedIn["data"]["day_count"], day + 1);
        EXPECT_EQ(signedIn["data"]["days"][day]["status"], 1);
        // The totals are read after this refused second call, so a sign-in that paid twice would
        // show below.
        EXPECT_REFUSED(Post("/app/user/sign_in", {}, token), "今日已签到");
        // The conditional below yields a reference to one of the three totals, so += changes the
        // one the type selects: 0 health, 1 coin, anything else diamonds.
        const json reward = signedIn["data"]["days"][day]["reward"];
        (reward["type"] == 0 ? health : reward["type"] == 1 ? coin : diamonds) += reward["data"].get<int>();
        // The seventh sign-in pays the box of 50 diamonds in the same call; there is no separate
        // claim.
        if (day == 6) diamonds += 50;
        const json totals = Totals(token);
        EXPECT_EQ(totals["diamond"], diamonds);
        EXPECT_EQ(totals["coin"], coin);
        EXPECT_EQ(totals["health"], health);
        // The loop began one hour into Monday, so each step lands on the next day and the seventh
        // on the following Monday.
        Advance(24 * 3600);
    }
    // A new week starts empty.
    EXPECT_EQ(Post("/app/user/get_signed", {}, token)["data"]["day_count"], 0);
}

TEST_F(DailyTest, ShareTextsAndTheDailyShareReward) {
    const std::string token = Login("sharer");
    const json share = Post("/app/app/get_share_contents", {{"user_id", "7"}}, token)["data"]["wechat"];
    const std::string landing = "http://127.0.0.1:" + std::to_string(Server().Port()) + "/app/app/share";
    EXPECT_EQ(share["share_url"], landing + "?inviter=7");
    EXPECT_EQ(share["target_url"], landing);
    EXPECT_EQ(share["title"], "Plumora");
    EXPECT_EQ(share["reward"], (json{{"type", 0}, {"value", 5}}));
    EXPECT_EQ(Post("/app/app/get_share_contents", {}, token)["data"]["wechat"]["share_url"], landing);
    EXPECT_REFUSED(Post("/app/app/get_share_contents", {{"user_id", "x"}}, token), "参数错误");

    EXPECT_OK(Post("/app/game/share_success", {}, token));
    EXPECT_REFUSED(Post("/app/game/share_success", {}, token), "今日分享奖励已领取");
    // Hearts go past the cap of 30: 5 for each day's share, and none by refill during the jump.
    EXPECT_EQ(Totals(token)["health"], 35);
    Advance(24 * 3600);
    EXPECT_OK(Post("/app/game/share_success", {}, token));
    EXPECT_EQ(Totals(token)["health"], 40);
}

TEST_F(DailyTest, RankingOrdersByWeeklyChallengeStars) {
    Server().Seed({{"ranking", {{{"usr_name", "甲"}, {"stars", 9}}, {{"usr_name", "乙"}, {"stars", 4}},
                                {{"usr_name", "丙"}, {"stars", 4}}}}});
    const std::string token = Login("ranked");
    json ranking = Post("/app/game/ranking", {}, token)["data"];
    ASSERT_EQ(ranking["list"].size(), 3u);
    EXPECT_EQ(ranking["list"][0], (json{{"stars", "9"}, {"ser_id", "1000001"}, {"usr_name", "甲"}, {"position", 1}}));
    EXPECT_EQ(ranking["list"][1]["usr_name"], "乙");  // reached 4 before 丙
    // A player without challenge stars is absent from the list but still gets an entry of their
    // own, with rank 0 standing for unranked.
    EXPECT_EQ(ranking["my"], (json{{"rank", 0}, {"usr_name", "玩家"}, {"stars", "0"}}));
    // Today counts: Wednesday to Sunday makes 5.
    EXPECT_EQ(ranking["left_day"], 5);  // Wednesday

    // Four stars reached later than 乙 and 丙: fourth.
    for (const char* stars : {"3", "1"}) {
        // The week's score is a sum over levels: 3 stars on 3001 and 1 on 3002 make 4, a tie that
        // the later finisher loses.
        const std::string level = stars[0] == '3' ? "3001" : "3002";
        const std::string game = stars[0] == '3' ? "4" : "5";
        ASSERT_EQ(Post("/app/game/start", {{"game_id", game}, {"level_id", level}}, token).value("code", 0), 1);
        ASSERT_EQ(Post("/app/game/end", {{"game_id", game}, {"level_id", level}, {"status", "1"}, {"score", "5"},
                                         {"stars", stars}}, token).value("code", 0), 1);
    }
    ranking = Post("/app/game/ranking", {}, token)["data"];
    EXPECT_EQ(ranking["my"], (json{{"rank", 4}, {"usr_name", "玩家"}, {"stars", "4"}}));
    EXPECT_EQ(ranking["list"][3]["usr_name"], "玩家");

    // Seven days on is the same weekday of the next week, so the old results no longer count and
    // both the list and the rank are reset.
    Advance(7 * 24 * 3600);
    ranking = Post("/app/game/ranking", {}, token)["data"];
    EXPECT_EQ(ranking["list"], json::array());
    EXPECT_EQ(ranking["my"]["rank"], 0);
}

}  // namespace
}  // namespace server::testing
