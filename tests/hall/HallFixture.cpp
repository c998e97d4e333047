/*
 * Runs the hall scene against scripted server replies on a virtual clock. The constructor
 * registers components and scenes and loads the level tables before any scene opens. OpenHall then
 * loads the scene and leaves its requests pending, while OpenLobby goes on to answer them and
 * waits out the cover. The answering methods run two frames after each reply, so that the lobby
 * has handled it before a test reads the screen.
 */
#include "tests/hall/HallFixture.h"

#include "foundation/LevelDataMgr.h"
#include "foundation/LobbyComponents.h"
#include "foundation/Net.h"
#include "hall/GamePlaceholder.h"
#include "hall/HallComponents.h"
#include "hall/hall_frameMenu.h"
#include "platform/assets/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "platform/ui/Text.h"

namespace hall_test {

// Level ids start at 1, so levels[0] becomes level_id 1. Without an avatar the usr_avatar key is
// left out altogether, not sent empty.
std::string User::ToJson() const {
    engine::json::OrderedJson levelList = engine::json::OrderedJson::array();
    for (size_t i = 0; i < levels.size(); ++i) {
        levelList.push_back({{"level_id", i + 1}, {"game_id", 4}, {"status", levels[i].status},
                             {"high_score", levels[i].high_score}, {"stars", levels[i].stars}});
    }
    engine::json::OrderedJson gifts = engine::json::OrderedJson::object();
    for (const auto& [island, state] : big_level) gifts[std::to_string(island)] = state;
    engine::json::OrderedJson data = {{"health", health},   {"levels", levelList}, {"big_level", gifts},
                                      {"id", 1},            {"usr_name", "测试"},  {"uid", uid},
                                      {"diamond", diamond}, {"coin", coin},        {"email_no_read", email_no_read}};
    if (withAvatar) data["usr_avatar"] = "2:3:4:1";
    return engine::json::OrderedJson{{"code", 1}, {"msg", ""}, {"data", data}}.dump();
}

// 140 levels with only the first open, and gift state 0 for islands 1 to 8.
User HallFixture::DefaultUser() {
    User user;
    user.levels.assign(140, Progress{});
    user.levels[0].status = 1;
    for (int island = 1; island <= 8; ++island) user.big_level[island] = 0;
    return user;
}

HallFixture::HallFixture() {
    fake_ = &server_.Connect();

    RegisterLobbyComponents();
    RegisterHallComponents();
    engine::World& world = hw_.World();
    engine::RegisterSceneResource(world, "Hall", "Scenes/Hall");
    for (const char* game : {"Eliminate", "DZK_Game", "SpeedLinkup", "Sheep"}) GamePlaceholder::Register(world, game);
    world.RegisterScene("Login", [](engine::World& w) { w.CreateRoot("LoginCanvas"); });
    // The tables as the hall reads them, so tests may adjust a row first.
    LevelDataMgr::StartLoadLevel();
}

HallFixture::~HallFixture() = default;

// Three frames give the scene time to wake and post its requests. The frame menu may not exist
// yet, since the lobby is built after the replies; hence the null check, and OpenLobby sets the
// clock again.
void HallFixture::OpenHall() {
    if (!firstVisit_) MarkTutorialSeen(DefaultUser().uid);
    hw_.World().LoadScene("Hall");
    hw_.Frames(3);
    if (auto* frame = hw_.World().FindComponent<hall_frameMenu>()) frame->unixNow = [this] { return UnixNow(); };
}

void HallFixture::OpenLobby(const User& user) {
    // OpenHall marks only the default player. The key begins with the uid, so a user with another
    // uid needs a mark of their own before the lobby fills in.
    if (!firstVisit_) MarkTutorialSeen(user.uid);
    OpenHall();
    Answer("/app/game/get_ranking_levels", R"({"code":1,"msg":"","data":[{"level_id":3001,"game_id":4,"status":1}]})");
    Answer("/app/user/index", user.ToJson());
    // The lobby fills in after a second, then the cover shrinks for a second.
    hw_.Seconds(2.2f);
    if (auto* frame = hw_.World().FindComponent<hall_frameMenu>()) frame->unixNow = [this] { return UnixNow(); };
}

void HallFixture::MarkTutorialSeen(const std::string& uid) { engine::Prefs::SetInt(uid + "Hall_Novice", 1); }

// The cast drops fractions: 2.2 seconds into the test the clock reads kUnixStart + 2.
int64_t HallFixture::UnixNow() const { return kUnixStart + static_cast<int64_t>(engine::Time::UnscaledNow()); }

void HallFixture::Answer(const std::string& path, const std::string& body) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(server_.Answer(path, body)) << "no pending request to " << path;
    hw_.Frames(2);
}

void HallFixture::AnswerForm(const std::string& path, const std::string& form, const std::string& body) {
    const auto& requests = fake_->Requests();
    for (size_t i = 0; i < requests.size(); ++i) {
        // Requests already answered are skipped, so of two with the same form the older pending
        // one is answered first.
        if (!fake_->IsPending(i) || requests[i].url.find(path) == std::string::npos || requests[i].body != form) continue;
        fake_->Answer(i, 200, body);
        hw_.Frames(2);
        return;
    }
    ADD_FAILURE() << "no pending request to " << path << " with form \"" << form << "\"";
}

void HallFixture::AnswerCode(const std::string& path, int code, const std::string& msg) {
    ASSERT_TRUE(server_.AnswerCode(path, code, msg)) << "no pending request to " << path;
    hw_.Frames(2);
}

bool HallFixture::HasPending(const std::string& path) const { return server_.HasPending(path); }

int HallFixture::Sent(const std::string& path) const { return server_.Sent(path); }

std::string HallFixture::LastBody(const std::string& path) const { return server_.LastBody(path); }

std::string HallFixture::TextAt(const std::string& path) { return hw_.TextAt(path); }

// The path lookup passes over inactive nodes, so a hidden node and one never made both read as not
// shown.
bool HallFixture::Shown(const std::string& path) { return hw_.World().FindPath(path) != nullptr; }

std::vector<std::string> HallFixture::Toasts() { return hw_.TextsUnder("Canvas/toastMenu"); }

}  // namespace hall_test
