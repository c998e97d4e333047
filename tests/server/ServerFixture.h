#pragma once
// Starts a game server in-process on a free loopback port, with a fresh
// database and a clock the test moves by hand, and talks real HTTP to it.

#include "server/GameServer.h"
#include "server/TextRules.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace server::testing {

using nlohmann::json;

// A Wednesday, 12:00 local time, so that day and week edges are hours away.
std::int64_t MiddayWednesday();

std::filesystem::path SourceDir();

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // (Re)starts the server on the same database with these settings.
    void Restart(const ServerSettings& settings);
    void Restart() { Restart(settings_); }

    // A form POST; fails the test unless the reply is HTTP 200 with a JSON object.
    json Post(const std::string& path, const httplib::Params& fields = {}, const std::string& token = "");
    // The raw reply, for tests on status codes and bodies.
    httplib::Result RawPost(const std::string& path, const std::string& body, const std::string& contentType,
                            const std::string& token = "");
    httplib::Result Get(const std::string& path);

    // Logs in (creating the account on first use) and returns the token.
    std::string Login(const std::string& uniqueId, int regType = 1);
    // health, coin, diamond.
    json Totals(const std::string& token);
    int Coupons(const std::string& token);
    int PropCount(const std::string& token, int propId);

    void Advance(std::int64_t seconds) { now_ += seconds; }
    std::int64_t Now() const { return now_; }

    GameServer& Server() { return *server_; }
    const GameTables& Tables() const { return tables_; }

    const std::filesystem::path& DbPath() const { return dbPath_; }

    ServerSettings settings_;
    // Served under "/static/" from the next Restart on; empty serves none.
    std::filesystem::path staticDir_;
    // Connection limits from the next Restart on.
    std::chrono::milliseconds requestTimeout_{10000};
    std::chrono::milliseconds idleTimeout_{15000};

private:
    std::filesystem::path dbPath_;
    std::atomic<std::int64_t> now_{0};
    std::unique_ptr<GameServer> server_;
    std::unique_ptr<httplib::Client> client_;
    GameTables tables_ = GameTables::Load(SourceDir() / "assets");
};

// Expects a code-0 refusal with this message.
#define EXPECT_REFUSED(reply, message)                \
    do {                                              \
        const ::nlohmann::json& r_ = (reply);         \
        EXPECT_EQ(r_.value("code", 99), 0) << r_;     \
        EXPECT_EQ(r_.value("msg", ""), message) << r_; \
        EXPECT_FALSE(r_.contains("data")) << r_;      \
    } while (0)

#define EXPECT_OK(reply)                          \
    do {                                          \
        const ::nlohmann::json& r_ = (reply);     \
        EXPECT_EQ(r_.value("code", 99), 1) << r_; \
    } while (0)

}  // namespace server::testing
