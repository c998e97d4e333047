/*
 * Reads one user's balances into memory, changes them there and writes them back in a single
 * update. Pay and Give touch only the members, so their effect is lost unless Save follows. The
 * constructor brings the hearts up to now and stores that by itself when it changed anything.
 * Hearts change through the helper functions for them, which handle the count and its tick time
 * together, while gold and diamonds are plain numbers.
 */
#include "server/Wallet.h"

#include <algorithm>
#include <limits>

namespace server {

namespace {

// Balances stop at the largest int the client can read instead of wrapping.
int AddClamped(int balance, int amount) {
    // The sum is formed in 64 bits because an int could overflow: 2147483600 + 100 gives
    // 2147483700, which is then cut to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace

Wallet::Wallet(Database& db, std::int64_t userId, std::int64_t now, std::int64_t heartInterval)
    : db_(db), userId_(userId), now_(now), interval_(heartInterval) {
    Statement q = db_.Prepare("SELECT health, health_time, coin, diamond FROM users WHERE id = ?");
    q.Bind(userId_);
    if (!q.Step()) throw DatabaseError("no such user");
    hearts_.health = static_cast<int>(q.Int(0));
    hearts_.tickTime = q.OptionalInt(1);
    coin_ = static_cast<int>(q.Int(2));
    diamond_ = static_cast<int>(q.Int(3));
    const Hearts before = hearts_;
    hearts_ = SettleHearts(hearts_, now_, interval_);
    // Writes only when settling changed something, so loading an already settled wallet causes no
    // update.
    if (hearts_.health != before.health || hearts_.tickTime != before.tickTime) Save();
}

bool Wallet::Pay(Currency currency, int amount) {
    // A negative price would pass the balance checks and raise the balance.
    if (amount < 0) return false;
    switch (currency) {
        case Currency::Hearts:
            if (hearts_.health < amount) return false;
            hearts_ = ChargeHearts(hearts_, amount, now_);
            return true;
        case Currency::Gold:
            if (coin_ < amount) return false;
            coin_ -= amount;
            return true;
        case Currency::Diamonds:
            if (diamond_ < amount) return false;
            diamond_ -= amount;
            return true;
    }
    return false;
}

void Wallet::Give(Currency currency, int amount) {
    // Zero entries in a reward list end here, and a negative amount cannot take anything away.
    if (amount <= 0) return;
    switch (currency) {
        // AddHearts receives only the part that still fits: at 2147483600 hearts a gift of 100
        // becomes 47.
        case Currency::Hearts: hearts_ = AddHearts(hearts_, AddClamped(hearts_.health, amount) - hearts_.health); break;
        case Currency::Gold: coin_ = AddClamped(coin_, amount); break;
        case Currency::Diamonds: diamond_ = AddClamped(diamond_, amount); break;
    }
}

// The positions are fixed: hearts first, then gold, then diamonds.
void Wallet::Give(const RewardList& reward) {
    Give(Currency::Hearts, reward[0]);
    Give(Currency::Gold, reward[1]);
    Give(Currency::Diamonds, reward[2]);
}

// Stores absolute values and not differences, so two wallets for the same user must not overlap:
// the later save would undo the earlier one.
void Wallet::Save() {
    db_.Prepare("UPDATE users SET health = ?, health_time = ?, coin = ?, diamond = ? WHERE id = ?")
        .Bind(hearts_.health, hearts_.tickTime, coin_, diamond_, userId_)
        .Run();
}

}  // namespace server
