#pragma once
// The brick-breaker's scene on a scripted game server: the real scene,
// templates and level table, the game-server client on a fake transport,
// and helpers that build a level, start play and read the field.

#include "brick/LevelData.h"
#include "platform/core/Json.h"
#include "platform/services/FakeHttpTransport.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quon::DZK {
class Ball;
class Brick;
}  // namespace Quon::DZK

namespace brick_test {

constexpr float kFrameTime = kesh::test::HeadlessWorld::kFrame;

// One brick of a test level.
struct Cell {
    int x = 0;
    int y = 0;
    int type = 0;
    int hp = 10;
    bool nodie = false;
    int prop = -1;  // a drop of this type; -1 none
};

// A level record: an empty 20 x 12 map with the given bricks.
nlohmann::json LevelJson(const std::vector<Cell>& cells, double speed = 850,
                         const std::vector<int>& starRank = {});

class BrickFixture : public ::testing::Test {
protected:
    static constexpr int kHallLevel = 2;  // the first brick-breaker level of chapter 1
    static constexpr int kTestLevel = 9999;

    BrickFixture();
    ~BrickFixture() override;

    // Loads "DZK_Game" and runs until the level waits on its start panel.
    void OpenGame();
    // Replaces the level in play by `level` (a restart) and waits for the panel.
    void PlayLevel(const nlohmann::json& level);
    // Presses the panel's start button (and taps the tutorial away): play runs.
    void StartPlay();

    std::vector<Quon::DZK::Ball*> Balls() const;
    Quon::DZK::Ball& OnlyBall() const;
    // Hits the brick at a cell as a ball does.
    void HitBrick(int x, int y);
    int BricksLeft() const;
    int PropsFalling() const;

    int Sent(const std::string& path) const;
    std::string LastBody(const std::string& path) const;
    void Answer(const std::string& path, const std::string& body);
    std::vector<std::string> Toasts() const;
    // Analytics events sent so far, by name.
    std::vector<std::string> Tracked() const;

    kesh::test::HeadlessWorld hw_;
    kesh::test::UiDriver ui_{hw_.World()};
    engine::FakeHttpTransport* fake_ = nullptr;  // owned by the client
};

}  // namespace brick_test
