#pragma once
// Heart regeneration: one heart every interval while below the cap. Hearts
// above the cap (rewards, purchases) are kept, and regeneration stops then.

#include <cstdint>
#include <optional>

namespace server {

constexpr int kHeartCap = 30;

struct Hearts {
    int health = 0;
    // Time of the last regeneration tick; empty while at or above the cap.
    std::optional<std::int64_t> tickTime;
};

// Adds the hearts regenerated up to now.
Hearts SettleHearts(Hearts hearts, std::int64_t now, std::int64_t interval);
// Takes hearts (already settled); the timer starts when this drops below the cap.
Hearts ChargeHearts(Hearts hearts, int amount, std::int64_t now);
// Gives hearts; the timer stops once at or above the cap.
Hearts AddHearts(Hearts hearts, int amount);
// When the next heart arrives, or 0 when none is pending. Always after now.
std::int64_t NextHeartTime(const Hearts& hearts, std::int64_t interval);

}  // namespace server
