/*
 * Checks the heart arithmetic with times passed in as plain seconds, so no server or running clock
 * is involved. A Hearts value pairs the count with the tick time from which the next interval is
 * measured; at or above the cap that time is empty. Settling turns elapsed time into hearts,
 * charging and giving change the count and start or stop the timer, and NextHeartTime reads the
 * wait off the result.
 */
#include "server/Hearts.h"

#include <gtest/gtest.h>

namespace server {
namespace {

constexpr std::int64_t kInterval = 300;
constexpr std::int64_t kT = 1'000'000;

TEST(Hearts, SettleAddsWholeIntervalsUpToTheCap) {
    struct Case {
        const char* what;
        Hearts before;
        std::int64_t now;
        Hearts after;
    };
    // Only whole intervals are consumed: 450 seconds give one heart and move the tick by 300,
    // leaving 150 toward the next. A clock that went back pulls the tick to now, so the wait is
    // never longer than one interval.
    const Case cases[] = {
        {"not yet a heart", {20, kT}, kT + 299, {20, kT}},
        {"one heart, remainder kept", {20, kT}, kT + 450, {21, kT + 300}},
        {"three hearts", {20, kT}, kT + 900, {23, kT + 900}},
        {"stops at the cap", {28, kT}, kT + 3000, {30, std::nullopt}},
        {"above the cap does not grow", {35, std::nullopt}, kT + 3000, {35, std::nullopt}},
        {"clock went back", {20, kT}, kT - 50, {20, kT - 50}},
        {"missing tick starts now", {20, std::nullopt}, kT, {20, kT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Hearts after = SettleHearts(c.before, c.now, kInterval);
        EXPECT_EQ(after.health, c.after.health);
        EXPECT_EQ(after.tickTime, c.after.tickTime);
        const std::int64_t next = NextHeartTime(after, kInterval);
        if (after.health < kHeartCap) {
            EXPECT_GT(next, c.now);
        } else {
            EXPECT_EQ(next, 0);
        }
    }
}

TEST(Hearts, ChargeFromFullStartsTheTimerAndLaterChargesKeepIt) {
    Hearts h = ChargeHearts({30, std::nullopt}, 2, kT);
    EXPECT_EQ(h.health, 28);
    EXPECT_EQ(h.tickTime, kT);
    h = ChargeHearts(h, 1, kT + 100);
    EXPECT_EQ(h.tickTime, kT);
    // From above the cap to just under it: the wait starts now.
    h = ChargeHearts({32, std::nullopt}, 3, kT + 7);
    EXPECT_EQ(h.health, 29);
    EXPECT_EQ(h.tickTime, kT + 7);
    // Still at the cap: no timer.
    EXPECT_FALSE(ChargeHearts({35, std::nullopt}, 5, kT).tickTime);
}

TEST(Hearts, GivingPastTheCapStopsTheTimer) {
    const Hearts h = AddHearts({25, kT}, 10);
    EXPECT_EQ(h.health, 35);
    EXPECT_FALSE(h.tickTime);
    EXPECT_EQ(AddHearts({20, kT}, 5).tickTime, kT);
}

}  // namespace
}  // namespace server
