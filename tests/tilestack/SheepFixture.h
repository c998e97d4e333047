#pragma once
// A tile-stack scene on a scripted game server: the real scene, shell and
// card templates, the hall tables, and levels written for the test into an
// asset root of its own. Kinds are dealt at random, so a test sets the
// kinds it needs on the dealt cards.

#include "platform/services/FakeHttpTransport.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"
#include "tiles/SheepLevelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class Card;

namespace sheep_test {

inline constexpr int kHallLevel = 4;    // chapter 1's first tile-stack level
inline constexpr int kTestLevel = 900;  // the GameLevel the fixture's levels use

// Cards on layer 0, a full card apart (none covers another), `count` of them
// in rows of seven.
Sheep::LevelFile Spread(int count);

class SheepFixture : public ::testing::Test {
protected:
    SheepFixture();
    ~SheepFixture() override;

    void WriteLevelText(const std::string& text);
    void StartScene();
    // Writes the level, starts the scene and waits out the board's slide-in.
    void StartOn(const Sheep::LevelFile& level);
    // Kinds for the cards in file order ("card_0", "card_1", ...).
    void Deal(const std::vector<int>& kinds);
    // Taps card `index` and waits for its flight to end.
    bool Take(int index);

    // Kinds 1, 1, 2, 2, 3, 3, 4 taken from cards 0 to 6: the bar is full.
    void LoseWithSeven();

    Card& CardAt(int index);
    std::vector<int> BarKinds();
    bool OnBoard(int index);
    void Answer(const std::string& path, const std::string& body);
    int Sent(const std::string& path) const;
    std::string LastBody(const std::string& path) const;
    bool Shown(const std::string& path);
    std::vector<std::string> Toasts();

    kesh::test::HeadlessWorld hw_;
    kesh::test::UiDriver ui_{hw_.World()};
    engine::FakeHttpTransport* fake_ = nullptr;
    std::filesystem::path levels_;
};

}  // namespace sheep_test
