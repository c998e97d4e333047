#pragma once
// A hall scene on a scripted game server: the real scene, templates and
// tables, the game-server client on a fake transport, and helpers that
// answer the lobby's requests and read what it shows.

#include "platform/core/Json.h"
#include "platform/services/FakeHttpTransport.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hall_test {

// One chapter level's progress in the user reply.
struct Progress {
    int status = 0;
    int high_score = 0;
    int stars = 0;
};

// The "/app/user/index" reply the fixture answers with.
struct User {
    std::string uid = "1000001";
    int health = 30;
    int coin = 1000;
    int diamond = 100;
    int email_no_read = 0;
    std::vector<Progress> levels;    // missing levels read as locked
    std::map<int, int> big_level;    // island number to gift state
    bool withAvatar = true;

    std::string ToJson() const;
};

class HallFixture : public ::testing::Test {
public:
    // A new player: level 1 open, nothing cleared, no gift earned.
    static User DefaultUser();

protected:
    static constexpr int64_t kUnixStart = 1700000000;

    HallFixture();
    ~HallFixture() override;

    // Loads scene "Hall" (the tutorial seen unless firstVisit_) and runs its first frames (both requests posted).
    void OpenHall();
    // OpenHall, answers both start-up requests and waits until the cover is gone.
    void OpenLobby(const User& user = DefaultUser());

    // Answers the first pending request whose URL holds `path`, then runs two frames.
    void Answer(const std::string& path, const std::string& body);
    // The same for the request whose form body is exactly `form`: menus that
    // ask one endpoint apart tell their requests by it.
    void AnswerForm(const std::string& path, const std::string& form, const std::string& body);
    void AnswerCode(const std::string& path, int code, const std::string& msg = "");
    bool HasPending(const std::string& path) const;
    // Requests sent so far to `path`.
    int Sent(const std::string& path) const;
    // The form body of the last request to `path`.
    std::string LastBody(const std::string& path) const;

    // The text of the node at `path` (a text component on it).
    std::string TextAt(const std::string& path);
    bool Shown(const std::string& path);
    // The texts of the toasts shown so far on the hall's canvas.
    std::vector<std::string> Toasts();

    // The lobby's tutorial counts as seen by this player: it covers every tap.
    static void MarkTutorialSeen(const std::string& uid);

    // The Unix time the lobby's clock reads now.
    int64_t UnixNow() const;

    // Off: the player has seen the lobby's tutorial before (most cases test
    // the lobby itself); on: this is the player's first visit.
    bool firstVisit_ = false;

    kesh::test::HeadlessWorld hw_;
    kesh::test::UiDriver ui_{hw_.World()};
    engine::FakeHttpTransport* fake_ = nullptr;  // owned by the client
};

}  // namespace hall_test
