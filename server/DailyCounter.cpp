/*
 * Counts events in one database row per user, day and counter name; a new day starts at zero
 * because it has no row yet.
 */
#include "server/DailyCounter.h"

#include "server/LocalTime.h"

namespace server {

// The day is fixed here, so an object kept past midnight goes on counting for the old day.
DailyCounter::DailyCounter(Database& db, std::int64_t userId, std::int64_t now, std::string name)
    : db_(db), userId_(userId), day_(LocalDayStart(now)), name_(std::move(name)) {}

int DailyCounter::Count() const {
    Statement q = db_.Prepare("SELECT count FROM daily_counts WHERE user_id = ? AND day = ? AND counter = ?");
    q.Bind(userId_, day_, name_);
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

void DailyCounter::Increment() {
    // The first call of a day inserts 1; later ones add 1 to that row.
    db_.Prepare("INSERT INTO daily_counts (user_id, day, counter, count) VALUES (?, ?, ?, 1) "
                "ON CONFLICT (user_id, day, counter) DO UPDATE SET count = count + 1")
        .Bind(userId_, day_, name_)
        .Run();
}

}  // namespace server
