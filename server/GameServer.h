#pragma once
// The local game server: every game-server route over one SQLite database,
// the WeChat web API stand-in, the brick-breaker level service and the
// payment page, on 127.0.0.1 only.
//
// Every change runs on one writer thread, in arrival order, each request in
// its own transaction, so a one-shot claim cannot be paid twice. Read routes
// run at once on reading connections beside it (WAL keeps their view
// consistent); a read route that finds it must write after all (hearts
// refilled since the last visit) is handed to the writer. A request sent
// after a reply was received always sees that reply's changes.

#include "server/BrickLevels.h"
#include "server/Database.h"
#include "server/FormFields.h"
#include "server/GameTables.h"
#include "server/HttpMessage.h"
#include "server/Offers.h"
#include "server/ReaderPool.h"
#include "server/Route.h"
#include "server/ServerSettings.h"
#include "server/WriteQueue.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace server {

class Checkpointer;
class HttpServer;

// Unix seconds; tests put a clock of their own here.
using Clock = std::function<std::int64_t()>;

// Request bodies above this are refused (URL-encoded ones above 8 KiB).
constexpr size_t kMaxBodyBytes = 64 * 1024;
constexpr size_t kMaxFormBodyBytes = 8 * 1024;

struct ServerOptions {
    std::string dbPath;
    std::filesystem::path assetsDir;
    // Mail pictures served under "/static/"; empty serves none.
    std::filesystem::path staticDir;
    ServerSettings settings;
    Clock clock;  // empty: the system clock
    // Event loops for HTTP and the read routes (writes have their own
    // thread). With group commit the writer keeps up with six; four were
    // the bottleneck (each busy 90% under 100 clients).
    int workerThreads = 6;
    // From a request's first byte to its last: a slower client is dropped.
    std::chrono::milliseconds requestTimeout{10000};
    // How long a kept-alive connection may wait for its next request.
    std::chrono::milliseconds idleTimeout{15000};
    std::chrono::milliseconds checkpointInterval{250};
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
    // Stops serving, finishes the writes already taken; safe to call twice.
    void Stop();
    int Port() const { return port_; }

private:
    using PlainRoute = std::function<void(const HttpRequest&, HttpResponder)>;

    void AddRoutes();
    void AddPlainRoutes();
    void AddWeChatRoute(const std::string& path, std::function<Json(const FormFields&)> answer);
    void Handle(const HttpRequest& request, HttpResponder respond);
    void AnswerGameRoute(const Route& route, const HttpRequest& request, HttpResponder respond);
    // Runs the rule in one transaction on `db`; returns the envelope to send.
    HttpReply Answer(const Route& route, const FormFields& form, const std::string& token, Database& db,
                     Transaction::Kind kind);
    // Nothing when the rule needs the writer.
    std::optional<HttpReply> AnswerOnReader(const Route& route, const FormFields& form, const std::string& token);
    // Runs `work` in the writer's next batch and sends its reply once the
    // batch has committed (`failed` when it could not).
    void Write(std::function<HttpReply()> work, std::function<HttpReply()> failed, HttpResponder respond);
    void ServePicture(const HttpRequest& request, HttpResponder respond) const;
    std::int64_t Now() const;
    std::string BaseUrl() const;

    ServerOptions options_;
    GameTables tables_;
    const Offers& offers_;
    Database db_;  // the writer's connection
    BrickLevels brickLevels_;
    ReaderPool readers_;
    std::unordered_map<std::string, Route> gameRoutes_;
    std::map<std::pair<std::string, std::string>, PlainRoute> plainRoutes_;  // by method and path
    WriteQueue writer_;
    std::unique_ptr<Checkpointer> checkpointer_;
    std::unique_ptr<HttpServer> http_;
    int port_ = 0;
};

}  // namespace server
