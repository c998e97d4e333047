// The brick-breaker's whole frame headless: the real scene and templates,
// a level of 240 bricks (the full 20 x 12 grid) with 30 balls in play,
// bouncing off bricks, walls, the solid bottom and the racket. One
// iteration is one 60 Hz frame: components, physics steps, contacts,
// animators and particles. Goal: at most 0.17 ms a frame.
#include "brick/Ball.h"
#include "brick/BrickComponents.h"
#include "brick/Config.h"
#include "brick/Events.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "foundation/LobbyComponents.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/support/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

namespace {

using namespace Quon::DZK;

constexpr int kBalls = 30;
constexpr float kFrame = 1.0f / 60.0f;

nlohmann::json FullGrid() {
    nlohmann::json map = nlohmann::json::array();
    for (int y = 0; y < kRows; ++y) {
        nlohmann::json row = nlohmann::json::array();
        for (int x = 0; x < kCols; ++x) {
            // Hard enough to stay for the whole run: every brick keeps taking hits.
            row.push_back({{"BrickType", 0}, {"PropType", 0}, {"BrickSprite", (x + y) % 8}, {"hasBrick", true},
                           {"hasPropFall", false}, {"hp", 1000000}, {"isNoDie", false}});
        }
        map.push_back(row);
    }
    return {{"BallSpeed", 900}, {"HasGuide", false}, {"GuideID", 0}, {"Map", map}};
}

struct BrickLevel {
    BrickLevel() {
        RegisterLobbyComponents();
        RegisterBrickComponents();
        engine::World& world = hw.World();
        RegisterBrickScene(world);
        world.LoadScene("DZK_Game");
        hw.Seconds(0.3f);
        Playing::DZK_level->levels[1] = FullGrid();
        Config::Level = 1;
        GameStateNotice::SetGameState(EnumGameState::ReStart);
        hw.Frames(3);
        GameStateNotice::SetGameState(EnumGameState::Running);
        Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::GoOnNoDie);
        for (int i = 1; i < kBalls; ++i) Events::Playing::PlayingEvent.Emit(EnumPlayingEvent::AddOneBall);
        hw.Frames(1);
        // Fan the balls out so they cover the field below the bricks.
        engine::Node* box = world.FindPath("DZK_Game/Playing/Game/BallBox");
        if (!box || box->ChildCount() != kBalls) throw std::runtime_error("the level did not start with 30 balls");
        int i = 0;
        for (engine::Node* ball : box->Children()) {
            const float a = 0.35f + 2.4f * static_cast<float>(i++) / kBalls;
            ball->GetComponent<engine::physics::Rigidbody2D>()->SetVelocity({9.0f * std::cos(a), 9.0f * std::sin(a)});
        }
        hw.Seconds(1.0f);
    }
    kesh::test::HeadlessWorld hw;
};

void BrickFrame(benchmark::State& state) {
    BrickLevel level;
    engine::World& world = level.hw.World();
    for (auto _ : state) world.Frame(kFrame);
    if (!GameStateNotice::Is(EnumGameState::Running) || Ball::BallNum != kBalls) {
        state.SkipWithError("the level left play during the run");
    }
}

}  // namespace

BENCHMARK(BrickFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
