/*
 * Carries each test from set-up through HTTP calls to clean-up. SetUp fixes the clock and picks a
 * database path, then Restart builds the server and a client bound to its port. The typed helpers
 * such as Login and Totals go through Post, which turns a bad reply into a test failure and an
 * empty object. Restart replaces server and client but leaves the database file and the clock
 * alone, so accounts and tokens outlive it.
 */
#include "tests/server/ServerFixture.h"

#include "server/LocalTime.h"
#include "server/SecureRandom.h"
#include "server/ServerLog.h"

#include <cstdlib>

namespace server::testing {

// Takes the start of the local week holding that moment, then adds two days and twelve hours:
// Monday 00:00 becomes Wednesday 12:00.
std::int64_t MiddayWednesday() {
    const std::int64_t someDay = 1718000000;  // June 2024
    return AddLocalDays(LocalWeekStart(someDay), 2) + 12 * 3600;
}

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("KESH_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

void ServerTest::SetUp() {
    Log::SetEcho(false);
    now_ = MiddayWednesday();
    // The random part keeps test processes running at the same time off each other's database.
    dbPath_ = std::filesystem::temp_directory_path() / ("kesh-server-test-" + RandomHex(8) + ".db");
    Restart(settings_);
}

void ServerTest::TearDown() {
    client_.reset();
    server_.reset();
    // The empty suffix is the database itself; the others are SQLite's write-ahead log and
    // shared-memory files. A name that doesn't exist is no error for remove.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(dbPath_.string() + suffix);
    }
    Log::SetEcho(true);
}

void ServerTest::Restart(const ServerSettings& settings) {
    client_.reset();
    // The old server must be gone before a new one opens the same database file.
    server_.reset();
    settings_ = settings;
    ServerOptions options;
    options.dbPath = dbPath_.string();
    options.assetsDir = SourceDir() / "assets";
    options.settings = settings;
    options.staticDir = staticDir_;
    // The server reads the clock through this fixture, so Advance takes effect without a restart.
    // Its worker threads may read while the test writes, hence the atomic.
    options.clock = [this] { return now_.load(); };
    options.workerThreads = 4;
    options.requestTimeout = requestTimeout_;
    options.idleTimeout = idleTimeout_;
    server_ = std::make_unique<GameServer>(std::move(options));
    // Port 0 lets the system choose, so the number can differ after each Restart and the client
    // has to be rebuilt with it.
    const int port = server_->Start(0);
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_read_timeout(5, 0);
}

httplib::Result ServerTest::RawPost(const std::string& path, const std::string& body, const std::string& contentType,
                                    const std::string& token) {
    return client_->Post(path.c_str(), httplib::Headers{{"Auth", token}}, body, contentType.c_str());
}

httplib::Result ServerTest::Get(const std::string& path) { return client_->Get(path.c_str()); }

json ServerTest::Post(const std::string& path, const httplib::Params& fields, const std::string& token) {
    httplib::Result result = client_->Post(path.c_str(), httplib::Headers{{"Auth", token}}, fields);
    if (!result) {
        ADD_FAILURE() << path << ": no reply";
        return json::object();
    }
    EXPECT_EQ(result->status, 200) << path << " " << result->body;
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // With exceptions turned off, unparsable text gives a discarded value, which also fails the
    // is_object check below.
    json body = json::parse(result->body, nullptr, false);
    if (!body.is_object()) {
        ADD_FAILURE() << path << ": not a JSON object: " << result->body;
        return json::object();
    }
    return body;
}

std::string ServerTest::Login(const std::string& uniqueId, int regType) {
    const json reply = Post("/app/app/common_login", {{"platform", "6"},
                                                      {"unique_id", uniqueId},
                                                      {"usr_name", "玩家"},
                                                      {"reg_type", std::to_string(regType)}});
    EXPECT_OK(reply);
    return reply["data"].value("auth", "");
}

json ServerTest::Totals(const std::string& token) {
    const json reply = Post("/app/game/check_product", {}, token);
    EXPECT_OK(reply);
    return reply.value("data", json::object());
}

// A listed count of 0 is returned as 0; -1 marks a missing entry and comes with a test failure.
int ServerTest::Coupons(const std::string& token) {
    const json reply = Post("/app/game/get_my_items", {}, token);
    for (const json& item : reply["data"]["system_items"]) {
        if (item["item_key"] == "tiaozhanquan") return item["item_number"];
    }
    ADD_FAILURE() << "no coupons listed";
    return -1;
}

int ServerTest::PropCount(const std::string& token, int propId) {
    const json reply = Post("/app/game/get_my_items", {}, token);
    for (const json& item : reply["data"]["game_items"]) {
        if (item["item_id"] == propId) return item["item_number"];
    }
    ADD_FAILURE() << "prop " << propId << " not listed";
    return -1;
}

}  // namespace server::testing
