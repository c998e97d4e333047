/*
 * Works on Hearts values passed by copy: each function returns the changed value and the caller
 * must keep it. Settle first, because charging and the next-heart time do not count ticks that
 * have already elapsed.
 */
#include "server/Hearts.h"

#include <algorithm>

namespace server {

Hearts SettleHearts(Hearts hearts, std::int64_t now, std::int64_t interval) {
    if (hearts.health >= kHeartCap) {
        hearts.tickTime.reset();
        return hearts;
    }
    // A missing or future tick (the clock went back) restarts the wait from now.
    if (!hearts.tickTime || *hearts.tickTime > now) hearts.tickTime = now;
    // The interval must not be zero. With interval 300 and a tick 700 old, this gives 2 ticks; the
    // tick moves on by 600, so the remaining 100 still count towards the next heart.
    const std::int64_t ticks = (now - *hearts.tickTime) / interval;
    const std::int64_t added = std::min<std::int64_t>(ticks, kHeartCap - hearts.health);
    hearts.health += static_cast<int>(added);
    *hearts.tickTime += ticks * interval;
    if (hearts.health >= kHeartCap) hearts.tickTime.reset();
    return hearts;
}

Hearts ChargeHearts(Hearts hearts, int amount, std::int64_t now) {
    const bool wasFull = hearts.health >= kHeartCap;
    hearts.health -= amount;
    // A timer already running is left alone, so spending again does not restart the wait.
    if (hearts.health < kHeartCap && (wasFull || !hearts.tickTime)) hearts.tickTime = now;
    return hearts;
}

Hearts AddHearts(Hearts hearts, int amount) {
    hearts.health += amount;
    if (hearts.health >= kHeartCap) hearts.tickTime.reset();
    return hearts;
}

std::int64_t NextHeartTime(const Hearts& hearts, std::int64_t interval) {
    if (hearts.health >= kHeartCap || !hearts.tickTime) return 0;
    return *hearts.tickTime + interval;
}

}  // namespace server
