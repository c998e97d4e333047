#pragma once
// One game-server endpoint: its path, whether it needs a login, and the rule
// that answers it. A rule runs inside the request's transaction and returns
// the reply's `data` (null for an envelope-only reply), or that data printed
// already, or throws a refusal.

#include "server/Database.h"
#include "server/FormFields.h"
#include "server/GameTables.h"
#include "server/Offers.h"
#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace server {

using Json = nlohmann::ordered_json;

struct RequestContext {
    Database& db;
    const GameTables& tables;
    const ServerSettings& settings;
    const Offers& offers;
    const FormFields& form;
    std::int64_t now = 0;
    std::int64_t userId = 0;  // 0 on routes without a login
    std::string baseUrl;      // "http://127.0.0.1:PORT"
};

using RouteRule = std::function<Json(RequestContext&)>;
// The reply's `data` printed already (see JsonObjectText).
using PrintedRule = std::function<std::string(RequestContext&)>;

enum class Access {
    Write,      // runs on the writer
    ReadFirst,  // runs on a reading connection; on the writer only when it must change something
};

struct Route {
    std::string path;
    bool needsLogin = true;
    RouteRule rule;
    Access access = Access::Write;
    PrintedRule printed;  // set instead of `rule` by a route that prints its own data
};

using RouteList = std::vector<Route>;

void AddAccountRoutes(RouteList& routes);
void AddLevelRoutes(RouteList& routes);
void AddStoreRoutes(RouteList& routes);
void AddItemRoutes(RouteList& routes);
void AddSignInRoutes(RouteList& routes);
void AddShareRoutes(RouteList& routes);
void AddMailRoutes(RouteList& routes);
void AddRankingRoutes(RouteList& routes);

}  // namespace server
