// Balls on the physics: their speed, the watchdog that frees looping balls,
// the escape guard, losing balls and splitting them.

#include "tests/brick/BrickFixture.h"

#include "brick/Ball.h"
#include "brick/Events.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

#include <cmath>

using namespace Quon::DZK;
using brick_test::BrickFixture;
using brick_test::Cell;
using brick_test::LevelJson;

namespace {

float Speed(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

std::vector<Cell> Row(int y, int hp) {
    std::vector<Cell> cells;
    for (int x = 0; x < 12; ++x) cells.push_back({x, y, 0, hp});
    return cells;
}

}  // namespace

TEST_F(BrickFixture, BallSpeedInHundredthsPlaysInUnitsAndEveryBounceKeepsIt) {
    OpenGame();
    PlayLevel(LevelJson(Row(12, 1000), 850));
    EXPECT_FLOAT_EQ(Ball::BallSpeed, 8.5f);
    StartPlay();
    // A solid bottom keeps the ball in play however it bounces.
    Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::GoOnNoDie);
    Ball& ball = OnlyBall();
    EXPECT_NEAR(Speed(ball.Velocity()), 8.5f, 1e-4f);
    // Sent off at a slant, it meets walls, bricks, the bottom and the racket.
    ball.GetNode().GetComponent<engine::physics::Rigidbody2D>()->SetVelocity({6.0f, 6.0104f});
    engine::Vec2 before = ball.Velocity();
    int bounces = 0;
    for (int frame = 0; frame < 600; ++frame) {
        hw_.Frames(1);
        const engine::Vec2 now = OnlyBall().Velocity();
        if (now.x * before.x < 0 || now.y * before.y < 0) {
            ++bounces;
            // The contact's end, which sets the speed, comes with the next step.
            hw_.Frames(3);
            EXPECT_NEAR(Speed(OnlyBall().Velocity()), 8.5f, 1e-3f) << "after bounce " << bounces;
        }
        before = OnlyBall().Velocity();
    }
    EXPECT_GE(bounces, 10);
}

TEST(BallRules, SpeedIsKeptAndTheNudgeCyclesFromZero) {
    Ball::BallSpeed = 10.0f;
    const engine::Vec2 v = Ball::KeepSpeed({3.0f, -4.0f}, 0.02);
    EXPECT_NEAR(Speed(v), 10.0f, 1e-5f);
    EXPECT_LT(v.y, 0.0f);
    std::vector<double> skews;
    for (int i = 0; i < 7; ++i) skews.push_back(Ball::NextSkew());
    const std::vector<double> expected = {0, 0.01, 0.02, 0.03, 0.04, 0.05, 0};
    for (size_t i = 0; i < skews.size(); ++i) EXPECT_NEAR(skews[i], expected[i], 1e-9) << i;
}

// A ball that only bounces sideways, or only up and down, is sent off
// diagonally once a component has not changed over six samples.
struct LoopCase {
    const char* name;
    engine::Vec2 velocity;
    engine::Vec3 at;
};

class LoopingBall : public BrickFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopingBall, IsNudgedAfterSixStillSamples) {
    OpenGame();
    PlayLevel(LevelJson({{0, 0, 1}, {11, 0, 0}}));
    StartPlay();
    Ball& ball = OnlyBall();
    auto* body = ball.GetNode().GetComponent<engine::physics::Rigidbody2D>();
    body->SetPosition({GetParam().at.x, GetParam().at.y});
    body->SetVelocity(GetParam().velocity);
    hw_.Seconds(4.0f);
    const engine::Vec2 early = OnlyBall().Velocity();
    EXPECT_TRUE(early.x == 0.0f || early.y == 0.0f) << "still looping at 4 s";
    hw_.Seconds(3.0f);
    const engine::Vec2 late = OnlyBall().Velocity();
    EXPECT_TRUE(late.x != 0.0f && late.y != 0.0f) << "freed by 7 s";
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopingBall,
                         ::testing::Values(LoopCase{"Horizontal", {8.5f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                                           LoopCase{"Vertical", {0.0f, -8.5f}, {0.0f, -2.0f, 0.0f}}),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(BrickFixture, ABallOutsideTheFieldIsPutBackWithItsVelocity) {
    OpenGame();
    PlayLevel(LevelJson({{0, 0}}));
    StartPlay();
    Ball& ball = OnlyBall();
    ball.GetNode().SetLocalPosition({5.2f, 0.0f, 0.0f});
    const engine::Vec2 v = ball.Velocity();
    hw_.Frames(1);
    const engine::Vec3 p = OnlyBall().GetNode().LocalPosition();
    EXPECT_NEAR(p.x, 0.0f, 0.2f);
    EXPECT_NEAR(p.y, -1.5f, 0.2f);
    EXPECT_NEAR(OnlyBall().Velocity().y, v.y, 1e-3f);
}

TEST_F(BrickFixture, ASplitDoublesTheBallsUpToTheLimitAndCopiesFlyTheOtherWay) {
    OpenGame();
    PlayLevel(LevelJson({{0, 0}}));
    StartPlay();
    Events::Playing::Ball::BallEvent.Emit(EnumBallEvent::Split);
    Events::Playing::Ball::BallEvent.Emit(EnumBallEvent::Split);
    hw_.Frames(1);
    ASSERT_EQ(Balls().size(), 4u);
    EXPECT_EQ(Ball::BallNum, 4);
    Ball::BallNum = Ball::MaxBallNum - 1;
    Events::Playing::Ball::BallEvent.Emit(EnumBallEvent::Split);
    hw_.Frames(1);
    EXPECT_EQ(Balls().size(), 5u) << "only the first ball may still split";
    EXPECT_EQ(Ball::BallNum, Ball::MaxBallNum);
}

TEST_F(BrickFixture, ABallLostWhileOthersPlayOnlyLowersTheCount) {
    OpenGame();
    PlayLevel(LevelJson({{0, 0}}));
    StartPlay();
    Events::Playing::Ball::BallEvent.Emit(EnumBallEvent::Split);
    hw_.Frames(1);
    // The copy flies up; the racket steps aside from the one falling.
    hw_.Get("*/RacketBox/Racket").SetLocalPosition({3.1f, 0, 0});
    hw_.Seconds(1.0f);
    EXPECT_EQ(Ball::BallNum, 1);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
}
