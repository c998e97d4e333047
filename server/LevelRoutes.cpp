// Level start and end, the challenge list, island gifts and revives.

#include "server/Inventory.h"
#include "server/Progress.h"
#include "server/Reply.h"
#include "server/Route.h"
#include "server/Wallet.h"

#include <algorithm>
#include <limits>

namespace server {

namespace {

// Ties the progress to the challenge week that the request's time falls in, so the handlers here
// agree on which week's records they read and write.
Progress OpenProgress(RequestContext& c) {
    return Progress(c.db, c.tables, c.userId, ChallengeWeek(c.settings.weeklyChallengeReset, c.now));
}

// Games 4 to 7, both ends included.
bool IsGameType(int gameId) { return gameId >= 4 && gameId <= 7; }

Json RankingLevels(RequestContext& c) {
    const Progress progress = OpenProgress(c);
    const std::map<int, LevelProgress> rows = progress.ChallengeLevels();
    const std::int64_t week = ChallengeWeek(c.settings.weeklyChallengeReset, c.now);
    Json list = Json::array();
    for (const Level& level : c.tables.ChallengeLevels()) {
        const auto found = rows.find(level.hallLevel);
        // A challenge level without a row is still listed, with a default record.
        const LevelProgress record = found == rows.end() ? LevelProgress{} : found->second;
        // The first challenge level is open from the start. A later one needs a row for the level
        // just before it with a high score of at least 1; a row with score 0 does not open it.
        const bool unlocked = level.hallLevel == kFirstChallengeLevel ||
                              (rows.count(level.hallLevel - 1) != 0 && rows.at(level.hallLevel - 1).highScore >= 1);
        list.push_back(Json{{"id", level.hallLevel},
                            {"level_id", level.hallLevel},
                            {"game_id", level.gameType},
                            {"user_id", c.userId},
                            {"create_time", week},
                            {"status", unlocked ? 1 : 0},
                            {"stars", record.stars},
                            {"high_score", record.highScore},
                            {"health", 0},
                            {"tiaozhanquan", level.cost}});
    }
    return list;
}

// All checks on the level come before any payment, so a refused start costs nothing.
Json Start(RequestContext& c) {
    const int gameId = c.form.RequireInt("game_id");
    const int levelId = c.form.RequireInt("level_id");
    const Level* level = c.tables.FindLevel(levelId);
    if (level == nullptr) throw Refusal("关卡不存在");
    if (level->gameType != gameId) throw Refusal(kBadParameter);
    if (!OpenProgress(c).IsUnlocked(levelId)) throw Refusal("关卡未解锁");

    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    // The level's cost is counted in coupons for a challenge and in hearts otherwise. The wallet
    // is saved just in the hearts branch; for a challenge it serves only to report the health in
    // the reply.
    if (IsChallengeId(levelId)) {
        if (!Inventory(c.db, c.userId).Take(kCouponKey, level->cost)) throw Refusal("挑战券不足");
    } else {
        if (!wallet.Pay(Currency::Hearts, level->cost)) throw Refusal("体力不足");
        wallet.Save();
    }
    // A start replaces the previous play: its end is reported on this one.
    c.db.Prepare("INSERT INTO sessions (user_id, level_id, game_id, started_at, won, losses) VALUES (?, ?, ?, ?, 0, 0) "
                 "ON CONFLICT (user_id) DO UPDATE SET level_id = excluded.level_id, game_id = excluded.game_id, "
                 "started_at = excluded.started_at, won = 0, losses = 0")
        .Bind(c.userId, levelId, gameId, c.now)
        .Run();
    return Json{{"health", wallet.Health()}};
}

// Reports the end of a play. A loss is counted and the play stays open, while a win is recorded
// and rewarded once per start, guarded by the won flag in the session row.
Json End(RequestContext& c) {
    const int gameId = c.form.RequireInt("game_id");
    const int levelId = c.form.RequireInt("level_id");
    const int status = c.form.RequireInt("status");
    const int score = std::max(0, c.form.OptionalInt("score").value_or(0));
    // Out-of-range values are corrected rather than refused: 5 stars become 3, and a missing or
    // negative count becomes 0.
    const int stars = std::clamp(c.form.OptionalInt("stars").value_or(0), 0, 3);
    if (status != 0 && status != 1) throw Refusal(kBadParameter);
    const Level* level = c.tables.FindLevel(levelId);
    if (level == nullptr) throw Refusal("关卡不存在");
    if (level->gameType != gameId) throw Refusal(kBadParameter);

    // The row must match level and game as well as user, so reporting a level other than the one
    // last started finds no session.
    Statement session = c.db.Prepare("SELECT won FROM sessions WHERE user_id = ? AND level_id = ? AND game_id = ?");
    session.Bind(c.userId, levelId, gameId);
    const bool hasSession = session.Step();
    // The column is read only when a row was found.
    const bool won = hasSession && session.Int(0) != 0;

    if (status == 0) {
        // A loss keeps the play open: the game may revive and win after it.
        if (hasSession && !won) {
            c.db.Prepare("UPDATE sessions SET losses = losses + 1 WHERE user_id = ?").Bind(c.userId).Run();
        }
        return nullptr;
    }
    if (!hasSession) throw Refusal("关卡未开始");
    if (won) return nullptr;  // a repeated report of the same win pays nothing

    Progress progress = OpenProgress(c);
    // The result decides the reward: the first-pass list on a first clear, the regular list on
    // later wins.
    const bool firstClear = progress.RecordWin(levelId, score, stars, c.now);
    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    wallet.Give(firstClear ? level->firstPass : level->rewardList);
    wallet.Save();
    // Closes this play for payment: a repeated report returns early at the check above until Start
    // sets won back to 0.
    c.db.Prepare("UPDATE sessions SET won = 1 WHERE user_id = ?").Bind(c.userId).Run();
    return nullptr;
}

Json GetIslandReward(RequestContext& c) {
    const int bigId = c.form.RequireInt("big_id");
    const Chapter* chapter = c.tables.FindChapter(bigId);
    if (chapter == nullptr) throw Refusal(kBadParameter);
    Progress progress = OpenProgress(c);
    // Only the claimable state leaves the switch; the other two throw before the wallet is opened.
    switch (progress.IslandState(*chapter)) {
        case IslandGift::NotEarned: throw Refusal("未达成领取条件");
        case IslandGift::Received: throw Refusal("奖励已领取");
        case IslandGift::Claimable: break;
    }
    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    wallet.Give(chapter->allStarsReward);
    wallet.Save();
    // Records the claim along with the gift, so that a later request can be refused as already
    // received.
    progress.MarkIslandReceived(bigId, c.now);
    return nullptr;
}

// Shared by the price query and the purchase, so the number shown and the diamonds charged come
// from the same setting and the same check of the game.
int RevivePrice(RequestContext& c) {
    const int gameId = c.form.RequireInt("game_id");
    if (!IsGameType(gameId)) throw Refusal(kBadParameter);
    return c.settings.RevivePrice(gameId);
}

Json ReviveNumber(RequestContext& c) { return Json{{"number", RevivePrice(c)}}; }

// Only takes the payment. The session needs no change, because End leaves it open after a loss and
// a win can still be reported on it.
Json Revive(RequestContext& c) {
    const int price = RevivePrice(c);
    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    if (!wallet.Pay(Currency::Diamonds, price)) throw Refusal("钻石不足");
    wallet.Save();
    return nullptr;
}

}  // namespace

void AddLevelRoutes(RouteList& routes) {
    // The level list and the revive price only read and are marked ReadFirst; the routes that pay,
    // reward or record a play keep the default access.
    routes.push_back({"/app/game/get_ranking_levels", true, RankingLevels, Access::ReadFirst});
    routes.push_back({"/app/game/start", true, Start});
    routes.push_back({"/app/game/end", true, End});
    routes.push_back({"/app/game/get_rewards", true, GetIslandReward});
    routes.push_back({"/app/game/get_revice_number", true, ReviveNumber, Access::ReadFirst});
    routes.push_back({"/app/game/revive", true, Revive});
}

}  // namespace server
