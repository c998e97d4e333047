// The weekly ranking: players by their challenge stars, ties going to whoever
// reached the sum first.

#include "server/Accounts.h"
#include "server/LocalTime.h"
#include "server/Progress.h"
#include "server/Route.h"

namespace server {

namespace {

constexpr int kListedPlayers = 10;
// A caller ranked beyond this place gets rank 0, though the stars are still sent.
constexpr int kLastShownRank = 50;

struct RankRow {
    std::int64_t userId = 0;
    std::string name;
    std::int64_t stars = 0;
};

// Holds each player with at least one star in the current week, best first, so a row's index plus
// 1 is its rank. For equal sums the time compared is the latest rise on any of the player's
// levels: of two players on 12 stars, the one whose last rise came at 100 stands before the one at
// 200. Equal times fall back to the lower id.
std::vector<RankRow> Standings(RequestContext& c) {
    Statement q = c.db.Prepare(
        "SELECT u.id, u.usr_name, SUM(ch.stars) AS total, MAX(ch.stars_time) AS reached "
        "FROM challenges ch JOIN users u ON u.id = ch.user_id WHERE ch.week = ? "
        "GROUP BY u.id HAVING total > 0 ORDER BY total DESC, reached ASC, u.id ASC");
    q.Bind(ChallengeWeek(c.settings.weeklyChallengeReset, c.now));
    std::vector<RankRow> rows;
    while (q.Step()) rows.push_back({q.Int(0), q.Text(1), q.Int(2)});
    return rows;
}

Json Ranking(RequestContext& c) {
    const std::vector<RankRow> rows = Standings(c);
    Json list = Json::array();
    for (size_t i = 0; i < rows.size() && i < kListedPlayers; ++i) {
        list.push_back(Json{{"stars", std::to_string(rows[i].stars)},
                            {"ser_id", Accounts::DisplayId(rows[i].userId)},
                            {"usr_name", rows[i].name},
                            {"position", static_cast<int>(i) + 1}});
    }
    // Stays 0 when the caller has no row, and past the limit: index 49 gives rank 50, index 50
    // leaves 0.
    int myRank = 0;
    std::int64_t myStars = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].userId != c.userId) continue;
        myStars = rows[i].stars;
        if (i + 1 <= kLastShownRank) myRank = static_cast<int>(i) + 1;
    }
    const Account me = Accounts::Load(c.db, c.userId);
    return Json{{"list", std::move(list)},
                {"my", {{"rank", myRank}, {"usr_name", me.name}, {"stars", std::to_string(myStars)}}},
                {"left_day", 7 - LocalWeekday(c.now)}};
}

}  // namespace

void AddRankingRoutes(RouteList& routes) { routes.push_back({"/app/game/ranking", true, Ranking, Access::ReadFirst}); }

}  // namespace server
