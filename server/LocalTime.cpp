/*
 * Turns Unix times into calendar days, weeks and text by way of a local std::tm, and back through
 * mktime. Days are added to the calendar field rather than as 86400 seconds, so a 23-hour day
 * cannot shift the result.
 */
#include "server/LocalTime.h"

#include <fmt/format.h>

#include <ctime>

namespace server {

namespace {

std::tm ToLocal(std::int64_t t) {
    const std::time_t value = static_cast<std::time_t>(t);
    std::tm local{};
    localtime_r(&value, &local);
    return local;
}

std::int64_t Midnight(std::tm local) {
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // -1 makes mktime work out daylight saving for midnight itself; the flag copied from t could
    // be an hour off.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

}  // namespace

std::int64_t LocalDayStart(std::int64_t t) { return Midnight(ToLocal(t)); }

// tm_wday has Sunday as 0, so Sunday gives (0 + 6) % 7 = 6.
int LocalWeekday(std::int64_t t) { return (ToLocal(t).tm_wday + 6) % 7; }

std::int64_t AddLocalDays(std::int64_t t, int days) {
    std::tm local = ToLocal(t);
    local.tm_mday += days;  // mktime carries into months and years
    return Midnight(local);
}

std::int64_t LocalWeekStart(std::int64_t t) { return AddLocalDays(t, -LocalWeekday(t)); }

std::string LocalDate(std::int64_t t) {
    const std::tm local = ToLocal(t);
    return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string LocalStamp(std::int64_t t) {
    const std::tm local = ToLocal(t);
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace server
