/*
 * Runs the real link-up scene against scripted server replies, on boards that each test writes as
 * a level file. The constructor registers the scene, adds a private asset root and points one hall
 * level at the test's own level number. A level has to be written before the scene starts, because
 * the scene loads its board from that file. After that, tests tap tiles by node path, step the
 * world's time and answer requests, then read the outcome from texts, toasts and the tile list.
 */
#include "tests/linkup/LinkupFixture.h"

#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/LobbyComponents.h"
#include "platform/assets/Resources.h"
#include "platform/core/Json.h"
#include "platform/ui/Text.h"
#include "tiles/linkup/LinkupScene.h"
#include "tiles/linkup/MapManager.h"

#include <fmt/format.h>

#include <fstream>

namespace linkup_test {

Linkup::BoardFile Board(const std::vector<std::string>& rows, int seconds, int score1, int score2, int score3) {
    Linkup::BoardFile board;
    board.score1 = score1;
    board.score2 = score2;
    board.score3 = score3;
    board.seconds = seconds;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char ch = rows[r][c];
            if (ch == '.') continue;
            // Other characters are not checked, so a '0' would add a tile of kind 0, the blank.
            const int kind = ch == 'a' ? 10 : ch - '0';
            // The third character of the second row becomes x 3, y 2.
            const int x = static_cast<int>(c) + 1, y = static_cast<int>(r) + 1;
            board.tiles.push_back({kind, MapManager::TileName(x, y, 0), x, y, 0});
        }
    }
    return board;
}

LinkupFixture::LinkupFixture() {
    fake_ = &server_.Connect();
    RegisterLobbyComponents();
    engine::World& world = hw_.World();
    Linkup::RegisterScene(world);
    world.RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("HallCanvas"); });
    levels_ = hw_.DataDir() / "levels";
    std::filesystem::create_directories(levels_ / "SpeedLinkup/Data");
    engine::Resources::Get().AddRoot(levels_);
    Hall_DataMgr::SetUserID("1000001");
    LevelDataMgr::StartLoadLevel();
    // The table must be loaded before this entry can be changed. Hall levels count from 1 and the
    // list from 0, so level 3 is entry 2; its new GameLevel makes the scene look for Level900.csv.
    LevelDataMgr::GameLevelList.at(kHallLevel - 1).GameLevel = kTestLevel;
    LevelDataMgr::SetCurLevel(kHallLevel);
}

LinkupFixture::~LinkupFixture() = default;

void LinkupFixture::WriteLevelText(const std::string& text) {
    // Binary mode keeps the row ends exactly as given, on which the reader depends.
    std::ofstream out(levels_ / "SpeedLinkup/Data" / fmt::format("Level{}.csv", kTestLevel), std::ios::binary);
    out << text;
}

void LinkupFixture::WriteLevel(const Linkup::BoardFile& board) { WriteLevelText(Linkup::WriteLevelFile(board)); }

void LinkupFixture::StartScene() {
    hw_.World().LoadScene(Linkup::kSceneName);
    hw_.Frames(2);
}

void LinkupFixture::StartOn(const Linkup::BoardFile& board) {
    WriteLevel(board);
    StartScene();
}

bool LinkupFixture::TapCell(int x, int y, int layer) { return ui_.Tap("Canvas/Maps/" + MapManager::TileName(x, y, layer)); }

// A failed ASSERT leaves only this helper, not the calling test. The quarter second gives the link
// time to play out before the next step.
void LinkupFixture::Link(int x1, int y1, int x2, int y2) {
    ASSERT_TRUE(TapCell(x1, y1));
    ASSERT_TRUE(TapCell(x2, y2));
    hw_.Seconds(0.25f);
}

// Waits at most ten frames for the request, then fails with its path. The two frames afterwards
// let the client take in the reply.
void LinkupFixture::Answer(const std::string& path, const std::string& body) {
    // Requests leave the client's queue one a frame.
    for (int frame = 0; frame < 10 && !server_.HasPending(path); ++frame) hw_.Frames(1);
    ASSERT_TRUE(server_.Answer(path, body)) << "no pending request to " << path;
    hw_.Frames(2);
}

void LinkupFixture::AnswerCode(const std::string& path, int code) {
    Answer(path, engine::json::Json{{"code", code}, {"msg", ""}}.dump());
}

bool LinkupFixture::HasPending(const std::string& path) const { return server_.HasPending(path); }

int LinkupFixture::Sent(const std::string& path) const { return server_.Sent(path); }

std::string LinkupFixture::LastBody(const std::string& path) const { return server_.LastBody(path); }

// Throws rather than returning null, so a wrong path ends the test with a message.
engine::ui::Text& LinkupFixture::TextNode(const std::string& path) {
    auto* text = hw_.Get(path).GetComponent<engine::ui::Text>();
    if (!text) throw std::runtime_error(path + " has no text");
    return *text;
}

std::string LinkupFixture::TextAt(const std::string& path) { return hw_.TextAt(path); }

bool LinkupFixture::Shown(const std::string& path) { return hw_.World().FindPath(path) != nullptr; }

std::vector<std::string> LinkupFixture::Toasts() { return hw_.TextsUnder("Canvas/toastMenu"); }

// -1 means that no map exists, which keeps it apart from a cleared board with 0 tiles.
int LinkupFixture::TileCount() {
    auto* map = hw_.World().FindComponent<MapManager>();
    return map ? static_cast<int>(map->Tiles().size()) : -1;
}

std::filesystem::path LinkupFixture::ResumeFile() const { return hw_.DataDir() / Linkup::kResumeFileName; }

}  // namespace linkup_test
