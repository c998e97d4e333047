#pragma once
// The app's real scenes against the local game server (in-process, a fresh
// database) through the fault proxy, over real HTTP on loopback. Frames run
// on the virtual clock; only while a request is out do they also wait for
// the network (a frame's time at most), so the clock and the server agree
// about what is late.

#include "server/GameServer.h"
#include "tests/support/FaultProxy.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kesh::test {

// What the player sees that lets them go on.
enum class WayOn { None, Alert, Toast, LoginPage, Lobby };
const char* NameOf(WayOn way);

// A fault's name as a test name may spell it ("code-1" as "code_minus1").
std::string TestName(std::string_view faultName);

class FaultRunFixture : public ::testing::Test {
protected:
    // Longest a screen may stay without a way on.
    static constexpr float kPatienceSeconds = 35.0f;

    FaultRunFixture();
    ~FaultRunFixture() override;

    // Starts the proxy in front of the server with these rules.
    void StartProxy(std::vector<FaultRule> rules);
    // An account with its identity on file, logged in on the server, its
    // token stored in the app's prefs as a previous start leaves it.
    void StoreLogin(const std::string& uniqueId);
    // health, coin and diamond as the server has them (straight to it).
    nlohmann::json Totals();

    // Runs frames until `until` holds or `seconds` of virtual time passed;
    // false on the deadline.
    template <typename Pred>
    bool RunUntil(Pred until, float seconds);
    void Run(float seconds) {
        RunUntil([] { return false; }, seconds);
    }
    WayOn Look();
    // Runs until a way on shows (an alert, a toast, the login page or the
    // lobby); None when the patience ran out.
    WayOn WaitForWayOn() {
        WayOn way = WayOn::None;
        RunUntil([&] { return (way = Look()) != WayOn::None; }, kPatienceSeconds);
        return way;
    }
    bool Shown(std::string_view path) const;
    std::string TextAt(std::string_view path) const;

    HeadlessWorld hw_;
    UiDriver ui_{hw_.World()};
    std::string token_;

private:
    void Frame();
    nlohmann::json Post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields);

    std::filesystem::path dbPath_;
    std::unique_ptr<server::GameServer> server_;
    std::unique_ptr<FaultProxy> proxy_;
    int busyFrames_ = 0;
};

template <typename Pred>
bool FaultRunFixture::RunUntil(Pred until, float seconds) {
    const int frames = static_cast<int>(seconds / HeadlessWorld::kFrame);
    for (int i = 0; i < frames; ++i) {
        if (until()) return true;
        Frame();
    }
    return until();
}

}  // namespace kesh::test
