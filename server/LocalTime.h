#pragma once
// Calendar days and weeks in the machine's local time zone: the server runs
// beside the client, which compares dates in local time.

#include <cstdint>
#include <string>

namespace server {

// Unix time of local midnight of the day holding t.
std::int64_t LocalDayStart(std::int64_t t);
// Local midnight of the Monday of the week holding t.
std::int64_t LocalWeekStart(std::int64_t t);
// Monday 0 .. Sunday 6.
int LocalWeekday(std::int64_t t);
// Local midnight `days` calendar days after the day holding t.
std::int64_t AddLocalDays(std::int64_t t, int days);
// "YYYY-MM-DD".
std::string LocalDate(std::int64_t t);
// "yyyyMMddHHmmss".
std::string LocalStamp(std::int64_t t);

}  // namespace server
