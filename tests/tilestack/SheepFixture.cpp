/*
 * Sets up a tile-stack scene a test can steer: a level is written as a file, loaded by the scene
 * itself and played by taps. StartOn joins the writing, the scene start and the wait for the
 * slide. Deal then replaces the random kinds, so it must come after StartOn and before the first
 * Take. Cards are known by their index in the level file, which stays valid when a card moves from
 * the board to the bar.
 */
#include "tests/tilestack/SheepFixture.h"

#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/LobbyComponents.h"
#include "platform/assets/Resources.h"
#include "platform/ui/Text.h"
#include "tiles/sheep/Card.h"
#include "tiles/sheep/JudgeCollection.h"
#include "tiles/sheep/SheepMapManager.h"
#include "tiles/sheep/SheepScene.h"

#include <fmt/format.h>

#include <fstream>

namespace sheep_test {

Sheep::LevelFile Spread(int count) {
    Sheep::LevelFile level;
    level.score1 = 20;
    level.score2 = 40;
    level.score3 = 60;
    for (int i = 0; i < count; ++i) {
        // Card 8 is in column 1 of row 1, which puts it at x = -264 + 88 = -176 and y = 300 - 96 =
        // 204.
        const int col = i % 7, row = i / 7;
        level.cards.push_back({col + 1, row + 1, 0, -264.0f + 88.0f * static_cast<float>(col), 300.0f - 96.0f * static_cast<float>(row), 0});
    }
    return level;
}

SheepFixture::SheepFixture() {
    fake_ = &server_.Connect();
    RegisterLobbyComponents();
    engine::World& world = hw_.World();
    Sheep::RegisterScene(world);
    // A bare hall is enough for tests that check where the player is sent back to.
    world.RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("HallCanvas"); });
    levels_ = hw_.DataDir() / "levels";
    std::filesystem::create_directories(levels_ / "Sheep/Data");
    // Added after HeadlessWorld has cleared and filled the roots, or this one would be lost.
    engine::Resources::Get().AddRoot(levels_);
    Hall_DataMgr::SetUserID("1000001");
    LevelDataMgr::StartLoadLevel();
    // Levels count from 1 and the list from 0, so hall level 4 is entry 3. It now points at level
    // 900, and the scene loads the file WriteLevelText writes.
    LevelDataMgr::GameLevelList.at(kHallLevel - 1).GameLevel = kTestLevel;
    LevelDataMgr::SetCurLevel(kHallLevel);
}

SheepFixture::~SheepFixture() = default;

void SheepFixture::WriteLevelText(const std::string& text) {
    // Binary mode keeps line ends as the test gave them, and the stream closes on return, so the
    // file is complete before a scene reads it.
    std::ofstream out(levels_ / "Sheep/Data" / fmt::format("Level{}.csv", kTestLevel), std::ios::binary);
    out << text;
}

void SheepFixture::StartScene() {
    hw_.World().LoadScene(Sheep::kSceneName);
    hw_.Frames(2);
}

void SheepFixture::StartOn(const Sheep::LevelFile& level) {
    WriteLevelText(Sheep::WriteLevelFile(level));
    StartScene();
    hw_.Seconds(SheepMapManager::kSlide + 0.1f);
}

void SheepFixture::Deal(const std::vector<int>& kinds) {
    for (size_t i = 0; i < kinds.size(); ++i) CardAt(static_cast<int>(i)).Value = kinds[i];
}

bool SheepFixture::Take(int index) {
    // The result is kept from before the wait and says only that the tap found its node.
    const bool tapped = ui_.Tap("Canvas/Board/" + SheepMapManager::CardName(static_cast<size_t>(index)));
    hw_.Seconds(JudgeCollection::kFlight + 0.1f);
    return tapped;
}

void SheepFixture::LoseWithSeven() {
    // No kind comes three times, so nothing leaves the bar and the seventh card loses.
    Deal({1, 1, 2, 2, 3, 3, 4});
    for (int i = 0; i < 7; ++i) Take(i);
}

Card& SheepFixture::CardAt(int index) {
    const std::string name = SheepMapManager::CardName(static_cast<size_t>(index));
    // A taken card moves to the bar under the same name, so both places are searched. A card in
    // neither one throws.
    for (const char* parent : {"Canvas/Board/", "Canvas/Bar/"}) {
        if (engine::Node* node = hw_.World().FindPath(parent + name)) return *node->GetComponent<Card>();
    }
    throw std::runtime_error("no card " + name);
}

bool SheepFixture::OnBoard(int index) {
    return hw_.World().FindPath("Canvas/Board/" + SheepMapManager::CardName(static_cast<size_t>(index))) != nullptr;
}

std::vector<int> SheepFixture::BarKinds() {
    std::vector<int> out;
    for (const auto& card : JudgeCollection::Instance()->cellsOnBar) out.push_back(card->Value);
    return out;
}

void SheepFixture::Answer(const std::string& path, const std::string& body) {
    // The request may need some frames to go out, so up to ten are run before giving up.
    for (int frame = 0; frame < 10 && !server_.HasPending(path); ++frame) hw_.Frames(1);
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(server_.Answer(path, body)) << "no pending request to " << path;
    hw_.Frames(2);
}

int SheepFixture::Sent(const std::string& path) const { return server_.Sent(path); }

std::string SheepFixture::LastBody(const std::string& path) const { return server_.LastBody(path); }

bool SheepFixture::Shown(const std::string& path) { return hw_.World().FindPath(path) != nullptr; }

std::vector<std::string> SheepFixture::Toasts() { return hw_.TextsUnder("Canvas/toastMenu"); }

}  // namespace sheep_test
