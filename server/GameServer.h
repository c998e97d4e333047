#pragma once
// The local game server: every game-server route over one SQLite database,
// the WeChat web API stand-in, the brick-breaker level service and the
// payment page, on 127.0.0.1 only.
//
// Requests are answered one at a time, in arrival order, each in its own
// transaction: a level's end must be credited before the totals request
// that follows it, and a one-shot claim cannot be paid twice.

#include "server/BrickLevels.h"
#include "server/Database.h"
#include "server/GameTables.h"
#include "server/Offers.h"
#include "server/Route.h"
#include "server/ServerSettings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace server {

class HttpListener;

// Unix seconds; tests put a clock of their own here.
using Clock = std::function<std::int64_t()>;

// Request bodies above this are refused.
constexpr size_t kMaxBodyBytes = 64 * 1024;

struct ServerOptions {
    std::string dbPath;
    std::filesystem::path assetsDir;
    // Mail pictures served under "/static/"; empty serves none.
    std::filesystem::path staticDir;
    ServerSettings settings;
    Clock clock;  // empty: the system clock
    int workerThreads = 64;
};

class GameServer {
public:
    // Loads the tables and opens the database; throws when either fails.
    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    void Seed(const nlohmann::json& seed);

    // Binds 127.0.0.1:port (0 picks a free port) and serves in the
    // background; returns the bound port. Throws when the port is taken.
    int Start(int port);
    // Stops serving and waits for the listener; safe to call twice.
    void Stop();
    int Port() const { return port_; }

private:
    void AddRoutes();
    void AddGameRoute(const Route& route);
    void AddPlainRoutes();
    void Dispatch(const Route& route, const httplib::Request& request, httplib::Response& response);
    // Runs the rule under the lock; returns the envelope to send.
    Json Answer(const Route& route, const httplib::Request& request);
    std::int64_t Now() const;
    std::string BaseUrl() const;

    ServerOptions options_;
    GameTables tables_;
    const Offers& offers_;
    Database db_;
    BrickLevels brickLevels_;
    std::mutex requestLock_;  // one request at a time
    std::unique_ptr<HttpListener> http_;
    std::thread listener_;
    int port_ = 0;
};

}  // namespace server
