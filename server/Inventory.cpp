/*
 * Stores item counts in one row per user and key, a missing row counting as zero. Add and Take
 * both read through Count and write back a new total, so the row must not change in between.
 */
#include "server/Inventory.h"

#include <algorithm>
#include <limits>

namespace server {

std::string PropKey(int propId) { return std::to_string(propId); }

int Inventory::Count(const std::string& key) const {
    Statement q = db_.Prepare("SELECT count FROM items WHERE user_id = ? AND item_key = ?");
    q.Bind(userId_, key);
    return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

void Inventory::Add(const std::string& key, int amount) {
    if (amount <= 0) return;
    // Added in 64 bits and capped at the largest int, which Count casts back to.
    const std::int64_t total = std::min<std::int64_t>(static_cast<std::int64_t>(Count(key)) + amount,
                                                      std::numeric_limits<int>::max());
    db_.Prepare("INSERT INTO items (user_id, item_key, count) VALUES (?, ?, ?) "
                "ON CONFLICT (user_id, item_key) DO UPDATE SET count = excluded.count")
        .Bind(userId_, key, total)
        .Run();
}

bool Inventory::Take(const std::string& key, int amount) {
    const int owned = Count(key);
    // A negative amount is refused because subtracting it would raise the count.
    if (amount < 0 || owned < amount) return false;
    db_.Prepare("UPDATE items SET count = ? WHERE user_id = ? AND item_key = ?")
        .Bind(owned - amount, userId_, key)
        .Run();
    return true;
}

}  // namespace server
