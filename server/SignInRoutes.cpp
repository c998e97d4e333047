// The daily sign-in week, Monday to Sunday in local time, and its week box.

#include "server/Inventory.h"
#include "server/LocalTime.h"
#include "server/Reply.h"
#include "server/Route.h"
#include "server/Wallet.h"

namespace server {

namespace {

Json RewardRecord(const DayReward& reward) {
    return Json{{"type", static_cast<int>(reward.type)}, {"data", reward.amount}};
}

// Matches the day by equality, so callers must pass the start of a local day, the value SignIn
// stores.
bool IsSigned(RequestContext& c, std::int64_t day) {
    Statement q = c.db.Prepare("SELECT 1 FROM signins WHERE user_id = ? AND day = ?");
    q.Bind(c.userId, day);
    return q.Step();
}

// Counts over a half-open range from the week's first day up to, but not including, the first day
// of the next week.
int DaysSignedThisWeek(RequestContext& c) {
    const std::int64_t weekStart = LocalWeekStart(c.now);
    Statement q = c.db.Prepare("SELECT COUNT(*) FROM signins WHERE user_id = ? AND day >= ? AND day < ?");
    q.Bind(c.userId, weekStart, AddLocalDays(weekStart, 7));
    // COUNT(*) yields a row even when nothing matches, so the result of Step needs no check here.
    q.Step();
    return static_cast<int>(q.Int(0));
}

Json Week(RequestContext& c) {
    const std::int64_t weekStart = LocalWeekStart(c.now);
    Json days = Json::array();
    // The same index picks the day and its reward, so entry 0 of signInWeek belongs to the first
    // day of the week.
    for (int i = 0; i < 7; ++i) {
        const std::int64_t day = AddLocalDays(weekStart, i);
        days.push_back(Json{{"date", LocalDate(day)},
                            {"status", IsSigned(c, day) ? 1 : 0},
                            {"day", day},
                            {"reward", RewardRecord(c.offers.signInWeek[static_cast<size_t>(i)])}});
    }
    return Json{{"days", std::move(days)},
                {"day_count", DaysSignedThisWeek(c)},
                {"full_rewards", RewardRecord(c.offers.signInWeekBox)}};
}

Json GetSigned(RequestContext& c) { return Week(c); }

// Records today, gives the day's reward, adds the box when the week is full, and replies with the
// week as it now stands.
Json SignIn(RequestContext& c) {
    const std::int64_t today = LocalDayStart(c.now);
    if (IsSigned(c, today)) throw Refusal("今日已签到");
    // The row goes in before the days are counted below: with six earlier days signed,
    // DaysSignedThisWeek then returns 7 and the box opens on this very call.
    c.db.Prepare("INSERT INTO signins (user_id, day) VALUES (?, ?)").Bind(c.userId, today).Run();

    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    // LocalWeekday has to give 0 for the day LocalWeekStart names, or the reward paid would differ
    // from the one Week shows for today.
    const DayReward& reward = c.offers.signInWeek[static_cast<size_t>(LocalWeekday(c.now))];
    wallet.Give(reward.type, reward.amount);
    const std::int64_t week = LocalWeekStart(c.now);
    Statement box = c.db.Prepare("SELECT 1 FROM week_boxes WHERE user_id = ? AND week = ?");
    box.Bind(c.userId, week);
    // Only today can be signed, so seven rows mean a week without a gap. The week_boxes row is
    // keyed by the week's start and keeps the box to one per week; its lookup runs only once the
    // count is reached.
    if (DaysSignedThisWeek(c) >= 7 && !box.Step()) {
        c.db.Prepare("INSERT INTO week_boxes (user_id, week) VALUES (?, ?)").Bind(c.userId, week).Run();
        wallet.Give(c.offers.signInWeekBox.type, c.offers.signInWeekBox.amount);
    }
    // One save stores the day's reward and the box together.
    wallet.Save();
    return Week(c);
}

}  // namespace

void AddSignInRoutes(RouteList& routes) {
    routes.push_back({"/app/user/get_signed", true, GetSigned, Access::ReadFirst});
    routes.push_back({"/app/user/sign_in", true, SignIn});
}

}  // namespace server
