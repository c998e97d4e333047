// Level start and end: costs, rewards credited before the reply, unlocks,
// stars, island gifts, challenge levels and revives.

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

// Fixture for playing levels over HTTP. It logs in one account, and its helpers post with that
// account's token. A typical test calls Start to charge the cost, End to report the result, then
// Totals, Index or Challenge to read back what the server kept. Expected amounts come from
// Tables() where they can, so the tests follow changes to the level data.
class LevelFlowTest : public ServerTest {
protected:
    // gtest calls just the most derived SetUp, so the base one has to be called here, before Login
    // uses the fixture.
    void SetUp() override {
        ServerTest::SetUp();
        token = Login("player");
    }

    // Game 0 means "take the game from the tables", which needs a level that exists there because
    // the lookup is dereferenced. Cases with unknown levels such as 999 therefore pass a game
    // themselves.
    json Start(int level, int game = 0) {
        if (game == 0) game = Tables().FindLevel(level)->gameType;
        return Post("/app/game/start", {{"game_id", std::to_string(game)}, {"level_id", std::to_string(level)}}, token);
    }
    // Status 1 reports a win and 0 a loss. Score and stars are text, so a test can send raw form
    // values such as "-50".
    json End(int level, int status, const std::string& score = "100", const std::string& stars = "3") {
        const int game = Tables().FindLevel(level)->gameType;
        return Post("/app/game/end",
                    {{"game_id", std::to_string(game)}, {"level_id", std::to_string(level)},
                     {"status", std::to_string(status)}, {"score", score}, {"stars", stars}},
                    token);
    }
    void Win(int level) {
        EXPECT_OK(Start(level));
        EXPECT_OK(End(level, 1));
    }
    json Index() { return Post("/app/user/index", {}, token)["data"]; }
    // An id that is not listed gives a null json, whose fields then compare unequal to the
    // expected numbers.
    json Challenge(int id) {
        const json list = Post("/app/game/get_ranking_levels", {}, token)["data"];
        for (const json& entry : list) {
            if (entry["level_id"] == id) return entry;
        }
        return json();
    }
    // Uses the same unique_id as SetUp's login, so the seed changes the logged-in account and the
    // token still belongs to it.
    void SeedMe(json fields) {
        fields["unique_id"] = "player";
        Server().Seed({{"users", {fields}}});
    }

    std::string token;
};

TEST_F(LevelFlowTest, IndexListsEveryLevelAndIsland) {
    const json index = Index();
    ASSERT_EQ(index["levels"].size(), Tables().Levels().size());
    for (size_t i = 0; i < index["levels"].size(); ++i) {
        const json& entry = index["levels"][i];
        // Level ids run from 1 without gaps, so levels[i] holds level i + 1. Later tests rely on
        // this when they read levels[1] for level 2.
        EXPECT_EQ(entry["level_id"], i + 1);
        EXPECT_EQ(entry["game_id"], Tables().Levels()[i].gameType);
        EXPECT_EQ(entry["status"], i == 0 ? 1 : 0);
        EXPECT_EQ(entry["high_score"], 0);
    }
    // Index 12 is level 13, shown as the third level of chapter 2, so chapter 1 has ten levels.
    EXPECT_EQ(index["levels"][12]["level_name"], "2-3");
    ASSERT_EQ(index["big_level"].size(), Tables().Chapters().size());
    // big_level is keyed by the chapter number as text, starting at "1"; 0 means the gift has not
    // been earned.
    for (size_t c = 1; c <= Tables().Chapters().size(); ++c) EXPECT_EQ(index["big_level"][std::to_string(c)], 0);
    EXPECT_EQ(index["email_no_read"], 1);  // the welcome mail
}

TEST_F(LevelFlowTest, StartChargesTheCostOrRefuses) {
    const int cost = Tables().FindLevel(1)->cost;
    const json started = Start(1);
    EXPECT_OK(started);
    EXPECT_EQ(started["data"]["health"], 30 - cost);
    EXPECT_EQ(Totals(token)["health"], 30 - cost);

    struct Case {
        int level;
        int game;
        const char* refusal;
    };
    // Three groups: ids in no table, levels 2 and 3002 that exist but are still locked, and the
    // open levels 1 and 3001 sent with a game that is not theirs. Game 0 makes Start look up the
    // right one.
    const Case cases[] = {
        {999, 4, "关卡不存在"}, {0, 4, "关卡不存在"},    {2999, 4, "关卡不存在"}, {3099, 4, "关卡不存在"},
        {2, 0, "关卡未解锁"},   {3002, 0, "关卡未解锁"}, {1, 5, "参数错误"},    {3001, 7, "参数错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_REFUSED(Start(c.level, c.game), c.refusal);
    }
    EXPECT_EQ(Totals(token)["health"], 30 - cost);  // refusals charge nothing
}

TEST_F(LevelFlowTest, ShortBalancesAreRefusedWithoutCharging) {
    // Both levels below are open to a new account, so with empty balances the cost is the one
    // thing left to refuse. Level 1 draws on health, 3001 on coupons.
    SeedMe({{"health", 0}, {"tiaozhanquan", 0}});
    EXPECT_REFUSED(Start(1), "体力不足");
    EXPECT_REFUSED(Start(3001), "挑战券不足");
    EXPECT_EQ(Totals(token)["health"], 0);
}

TEST_F(LevelFlowTest, FirstWinPaysFirstPassAndLaterWinsRewardList) {
    const Level& level = *Tables().FindLevel(1);
    Win(1);
    json totals = Totals(token);
    // Reward arrays are ordered health, coin, diamond. Health starts at 30, loses the cost at
    // Start and gains firstPass[0] at the win.
    EXPECT_EQ(totals["health"], 30 - level.cost + level.firstPass[0]);
    EXPECT_EQ(totals["coin"], 1000 + level.firstPass[1]);
    EXPECT_EQ(totals["diamond"], 100 + level.firstPass[2]);

    Win(1);
    totals = Totals(token);
    // The second win adds rewardList[1] while firstPass[1] is still counted once.
    EXPECT_EQ(totals["coin"], 1000 + level.firstPass[1] + level.rewardList[1]);

    const json entry = Index()["levels"][0];
    EXPECT_EQ(entry["high_score"], 100);
    EXPECT_EQ(entry["stars"], 3);
    EXPECT_EQ(Index()["levels"][1]["status"], 1);
}

TEST_F(LevelFlowTest, ARepeatedWinPaysOnceAndAnEndWithoutStartIsRefused) {
    EXPECT_REFUSED(End(1, 1), "关卡未开始");
    EXPECT_OK(Start(1));
    EXPECT_OK(End(1, 1));
    const json after = Totals(token);
    EXPECT_OK(End(1, 1));  // retried report: code 1, nothing paid
    EXPECT_EQ(Totals(token), after);
    // An end for a level other than the open one is not this session's.
    EXPECT_REFUSED(End(2, 1), "关卡未开始");
}

TEST_F(LevelFlowTest, LossesKeepThePlayOpenUntilTheWin) {
    EXPECT_OK(Start(1));
    // Taken after Start, so the cost is already gone and equal totals mean the losses neither paid
    // nor charged anything.
    const json before = Totals(token);
    EXPECT_OK(End(1, 0, "0", "0"));
    EXPECT_OK(End(1, 0, "0", "0"));
    EXPECT_EQ(Totals(token), before);
    EXPECT_EQ(Index()["levels"][1]["status"], 0);
    // No second Start comes before this: a loss leaves the play open, and the first-pass reward is
    // still due.
    EXPECT_OK(End(1, 1, "0", "0"));  // a win below one star still clears
    EXPECT_EQ(Totals(token)["coin"], before["coin"].get<int>() + Tables().FindLevel(1)->firstPass[1]);
    const json entry = Index()["levels"][0];
    // A win's score is raised to at least 1, so a reported 0 is stored as 1, while a level never
    // won shows 0.
    EXPECT_EQ(entry["high_score"], 1);
    EXPECT_EQ(entry["stars"], 0);
}

TEST_F(LevelFlowTest, ReportedValuesAreClampedAndKeptAtTheirBest) {
    EXPECT_OK(Start(1));
    // -50 is raised to 1 and 9 stars are cut to 3.
    EXPECT_OK(End(1, 1, "-50", "9"));
    EXPECT_EQ(Index()["levels"][0]["high_score"], 1);
    EXPECT_EQ(Index()["levels"][0]["stars"], 3);
    EXPECT_OK(Start(1));
    // Score and stars keep their best separately: this win raises the score to the largest signed
    // 32-bit value, yet its single star does not replace the earlier 3.
    EXPECT_OK(End(1, 1, "2147483647", "1"));
    EXPECT_EQ(Index()["levels"][0]["high_score"], 2147483647);
    EXPECT_EQ(Index()["levels"][0]["stars"], 3);
    // A play must be open here, or the refusal would be for the missing start instead of the
    // status 2.
    EXPECT_OK(Start(1));
    EXPECT_REFUSED(End(1, 2), "参数错误");
}

TEST_F(LevelFlowTest, TheLastWinOfAChapterUnlocksTheNextChapter) {
    const Chapter& first = Tables().Chapters()[0];
    // Clears everything in the chapter but its last level. As the list counts from 0,
    // levels[first.maxLevel] is the level after it, the first of chapter 2.
    SeedMe({{"cleared_levels", first.maxLevel - 1}, {"stars", 3}});
    EXPECT_EQ(Index()["levels"][first.maxLevel]["status"], 0);
    Win(first.maxLevel);
    EXPECT_EQ(Index()["levels"][first.maxLevel]["status"], 1);
    EXPECT_OK(Start(first.maxLevel + 1));
}

TEST_F(LevelFlowTest, FullStarsMakeTheIslandGiftClaimableOnce) {
    const Chapter& first = Tables().Chapters()[0];
    // The earlier levels already have 3 stars each, so the gift depends on the last level alone.
    // Its state goes from 0, not earned, to 1, claimable, to 2, claimed.
    SeedMe({{"cleared_levels", first.maxLevel - 1}, {"stars", 3}});
    EXPECT_EQ(Index()["big_level"]["1"], 0);
    EXPECT_REFUSED(Post("/app/game/get_rewards", {{"big_id", "1"}}, token), "未达成领取条件");

    EXPECT_OK(Start(first.maxLevel));
    EXPECT_OK(End(first.maxLevel, 1, "100", "2"));  // one star short
    EXPECT_EQ(Index()["big_level"]["1"], 0);
    // Replaying with 3 stars lifts the stored best from 2 and completes the chapter.
    Win(first.maxLevel);
    EXPECT_EQ(Index()["big_level"]["1"], 1);

    const json before = Totals(token);
    EXPECT_OK(Post("/app/game/get_rewards", {{"big_id", "1"}}, token));
    const json after = Totals(token);
    EXPECT_EQ(after["health"], before["health"].get<int>() + first.allStarsReward[0]);
    EXPECT_EQ(after["coin"], before["coin"].get<int>() + first.allStarsReward[1]);
    EXPECT_EQ(after["diamond"], before["diamond"].get<int>() + first.allStarsReward[2]);
    EXPECT_EQ(Index()["big_level"]["1"], 2);
    EXPECT_REFUSED(Post("/app/game/get_rewards", {{"big_id", "1"}}, token), "奖励已领取");
    EXPECT_EQ(Totals(token), after);

    // Chapter 2 exists but lacks its stars, while 99 is no chapter at all, hence the different
    // refusals.
    EXPECT_REFUSED(Post("/app/game/get_rewards", {{"big_id", "2"}}, token), "未达成领取条件");
    EXPECT_REFUSED(Post("/app/game/get_rewards", {{"big_id", "99"}}, token), "参数错误");
}

TEST_F(LevelFlowTest, AResumedGameReportsItsWinAfterARestart) {
    EXPECT_OK(Start(1));
    Restart();
    // No new Start follows the restart, so the open play and the token both have to outlast the
    // server process.
    EXPECT_OK(End(1, 1));
    EXPECT_EQ(Index()["levels"][0]["high_score"], 100);
}

TEST_F(LevelFlowTest, ChallengeLevelsCostCouponsAndUnlockInTurn) {
    const json list = Post("/app/game/get_ranking_levels", {}, token)["data"];
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), Tables().ChallengeLevels().size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]["level_id"], 3001 + static_cast<int>(i));
        EXPECT_EQ(list[i]["status"], i == 0 ? 1 : 0);
        EXPECT_EQ(list[i]["tiaozhanquan"], Tables().ChallengeLevels()[i].cost);
    }
    const int cost = Tables().FindLevel(3001)->cost;
    EXPECT_OK(Start(3001));
    EXPECT_EQ(Coupons(token), 5 - cost);
    // Challenge levels take coupons only; health stays at its starting 30.
    EXPECT_EQ(Totals(token)["health"], 30);
    EXPECT_OK(End(3001, 1, "800", "2"));
    EXPECT_EQ(Challenge(3001)["high_score"], 800);
    EXPECT_EQ(Challenge(3001)["stars"], 2);
    // Two stars are enough: clearing 3001 opens 3002, whatever the star count.
    EXPECT_EQ(Challenge(3002)["status"], 1);
    EXPECT_EQ(Totals(token)["coin"], 1000 + Tables().FindLevel(3001)->firstPass[1]);
}

TEST_F(LevelFlowTest, ChallengeProgressStartsAfreshEachWeekUnlessTurnedOff) {
    Win(3001);
    // Seven days on is in the next week whatever weekday the clock started on.
    Advance(7 * 24 * 3600);
    EXPECT_EQ(Challenge(3001)["high_score"], 0);
    EXPECT_EQ(Challenge(3002)["status"], 0);

    ServerSettings settings;
    settings.weeklyChallengeReset = false;
    Restart(settings);
    Win(3001);
    Advance(7 * 24 * 3600);
    EXPECT_EQ(Challenge(3002)["status"], 1);
}

TEST_F(LevelFlowTest, ReviveChargesTheServersPrice) {
    for (int game = 4; game <= 7; ++game) {
        EXPECT_EQ(Post("/app/game/get_revice_number", {{"game_id", std::to_string(game)}}, token)["data"]["number"], 50);
    }
    // The posted price of 0 is ignored and 50 is charged: 100 to 50 here, then 50 to 0, so the
    // third revive is refused.
    EXPECT_OK(Post("/app/game/revive", {{"game_id", "6"}, {"price", "0"}}, token));
    EXPECT_EQ(Totals(token)["diamond"], 50);
    EXPECT_OK(Post("/app/game/revive", {{"game_id", "4"}}, token));
    EXPECT_REFUSED(Post("/app/game/revive", {{"game_id", "4"}}, token), "钻石不足");
    EXPECT_EQ(Totals(token)["diamond"], 0);
    // With no diamonds left, the reply still names the bad game, so the game is checked before the
    // balance.
    EXPECT_REFUSED(Post("/app/game/revive", {{"game_id", "9"}}, token), "参数错误");
}

}  // namespace
}  // namespace server::testing
