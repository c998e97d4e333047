#pragma once
// Seeds a database for tests and demos from a JSON document: players with
// given totals, progress and mail, and ranking rows. See docs/server.md.

#include "server/Database.h"
#include "server/GameTables.h"
#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace server {

class Seeder {
public:
    // All in one transaction; throws std::runtime_error naming the bad entry.
    static void Apply(Database& db, const GameTables& tables, const ServerSettings& settings,
                      const nlohmann::json& seed, std::int64_t now);
};

}  // namespace server
