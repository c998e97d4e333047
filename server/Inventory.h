#pragma once
// Counts of a player's items: game props under their id ("1001") and system
// items under their key ("tiaozhanquan").

#include "server/Database.h"

#include <cstdint>
#include <string>

namespace server {

class Inventory {
public:
    Inventory(Database& db, std::int64_t userId) : db_(db), userId_(userId) {}

    int Count(const std::string& key) const;
    void Add(const std::string& key, int amount);
    // False, changing nothing, when fewer than `amount` are owned.
    bool Take(const std::string& key, int amount);

private:
    Database& db_;
    std::int64_t userId_;
};

std::string PropKey(int propId);

}  // namespace server
