#pragma once
// A player's hearts, gold and diamonds for the length of one request: loaded
// with the hearts settled up to now, changed, then saved in the same
// transaction.

#include "server/CsvTable.h"
#include "server/Database.h"
#include "server/Hearts.h"
#include "server/Offers.h"

#include <cstdint>

namespace server {

class Wallet {
public:
    Wallet(Database& db, std::int64_t userId, std::int64_t now, std::int64_t heartInterval);

    int Health() const { return hearts_.health; }
    int Coin() const { return coin_; }
    int Diamond() const { return diamond_; }
    // Unix time of the next heart, 0 when none is pending.
    std::int64_t TimeWait() const { return NextHeartTime(hearts_, interval_); }

    // False, changing nothing, when the balance is short.
    bool Pay(Currency currency, int amount);
    void Give(Currency currency, int amount);
    void Give(const RewardList& reward);
    void Save();

private:
    Database& db_;
    std::int64_t userId_;
    std::int64_t now_;
    std::int64_t interval_;
    Hearts hearts_;
    int coin_ = 0;
    int diamond_ = 0;
};

}  // namespace server
