#pragma once
// Per-player counts that start afresh every local day (purchase limits,
// share rewards).

#include "server/Database.h"

#include <cstdint>
#include <string>

namespace server {

class DailyCounter {
public:
    DailyCounter(Database& db, std::int64_t userId, std::int64_t now, std::string name);

    int Count() const;
    void Increment();

private:
    Database& db_;
    std::int64_t userId_;
    std::int64_t day_;
    std::string name_;
};

}  // namespace server
