// The racket: the angle a ball leaves at, the drag and its bounds, growth
// and shortening.

#include "tests/brick/BrickFixture.h"

#include "brick/Ball.h"
#include "brick/Events.h"
#include "brick/GameStateNotice.h"
#include "brick/Racket.h"
#include "platform/core/World.h"

#include <cmath>
#include <numbers>

using namespace Quon::DZK;
using brick_test::BrickFixture;
using brick_test::LevelJson;

namespace {

// Degrees run anticlockwise from the positive x axis: 90 is straight up, below 90 leans right,
// above 90 leans left.
double AngleOf(engine::Vec2 v) { return std::atan2(v.y, v.x) * 180.0 / std::numbers::pi; }

}  // namespace

// One strike: dx is the offset from the racket's centre, with its sign giving the side, and length
// is the racket's length.
struct AngleCase {
    float dx;
    float length;
    double degrees;  // from the horizontal
};

class RacketAngle : public ::testing::TestWithParam<AngleCase> {};

// Checks direction and speed apart: the tilt may change with the strike, but the speed must stay
// the 8.5 passed in.
TEST_P(RacketAngle, ABallLeavesUpwardsTiltedByWhereItStruck) {
    const AngleCase c = GetParam();
    const engine::Vec2 v = Racket::BounceVelocity(c.dx, c.length, 8.5f);
    EXPECT_NEAR(AngleOf(v), c.degrees, 0.01);
    EXPECT_NEAR(std::hypot(v.x, v.y), 8.5, 1e-4);
}

// The rows fit 90 - dx * 80 / (length / 100 + 0.1). For dx 0.5 and length 100 that is 90 - 40 /
// 1.1 = 53.636; at length 200 it is 90 - 40 / 2.1 = 70.952, so a longer racket tilts the ball less
// for the same offset.
INSTANTIATE_TEST_SUITE_P(Table, RacketAngle,
                         ::testing::Values(AngleCase{0.0f, 100, 90.0}, AngleCase{0.5f, 100, 53.636},
                                           AngleCase{-0.5f, 100, 126.364}, AngleCase{0.25f, 100, 71.818},
                                           AngleCase{0.5f, 200, 70.952}, AngleCase{-1.0f, 300, 115.806}));

// Each 100 of length takes 0.5 off the reach on either side, from 3.1 down to 2.1.
TEST(RacketRules, TheBoundsNarrowAsTheRacketGrows) {
    EXPECT_FLOAT_EQ(Racket::Bound(100), 3.1f);
    EXPECT_FLOAT_EQ(Racket::Bound(200), 2.6f);
    EXPECT_FLOAT_EQ(Racket::Bound(300), 2.1f);
}

class RacketFixture : public BrickFixture {
protected:
    void SetUp() override {
        OpenGame();
        PlayLevel(LevelJson({{0, 0}}));
        StartPlay();
        // A solid bottom: no lost ball ends play while the racket is dragged.
        Events::Playing::Prop::PropEvent.Emit(EnumPropEvent::GoOnNoDie);
    }
    // Looked up again on each call, so no test keeps a reference to the racket across PlayLevel.
    engine::Node& RacketNode() { return hw_.Get("*/RacketBox/Racket"); }
    Racket& TheRacket() { return *RacketNode().GetComponent<Racket>(); }
    float X() { return RacketNode().LocalPosition().x; }
};

TEST_F(RacketFixture, ADragMovesItByTheFingersTravelAndStopsAtTheWalls) {
    ASSERT_TRUE(ui_.Drag("*/Canvas/触摸移动区域", {150.0f, 0.0f}));
    hw_.Frames(1);
    EXPECT_NEAR(X(), 1.5f, 1e-3f) << "150 screen pixels are 1.5 units";
    // 900 pixels are 9 units at the same 100 pixels to a unit, far beyond the wall, so the result
    // is the bound itself and not the finger's travel.
    ASSERT_TRUE(ui_.Drag("*/Canvas/触摸移动区域", {-900.0f, 0.0f}));
    hw_.Frames(1);
    EXPECT_NEAR(X(), -3.1f, 1e-4f) << "the press jumps it back under the finger, then the wall stops it";
    EXPECT_NEAR(hw_.Get("*/RacketBox/tipMove").LocalPosition().x, -3.1f, 1e-4f) << "the marker follows";
}

// Three growths end at 300 and three shortenings at 100, and the node's x scale is the length over
// 100. The 600 pixel drag asks for 6 units but stops at 2.1, the bound for length 300.
TEST_F(RacketFixture, ALongerRacketHasANarrowerRangeAndLengthsStayWithinLimits) {
    TheRacket().RacketGrowthProp();
    TheRacket().RacketGrowthProp();
    TheRacket().RacketGrowthProp();
    EXPECT_FLOAT_EQ(Racket::RacketLength, 300.0f);
    EXPECT_FLOAT_EQ(RacketNode().LocalScale().x, 3.0f);
    ASSERT_TRUE(ui_.Drag("*/Canvas/触摸移动区域", {600.0f, 0.0f}));
    hw_.Frames(1);
    EXPECT_NEAR(X(), 2.1f, 1e-4f);
    for (int i = 0; i < 3; ++i) TheRacket().RacketShorteningProp();
    EXPECT_FLOAT_EQ(Racket::RacketLength, 100.0f);
}

// The press starts on the level label of the top bar, outside the touch area. Its 200 pixels
// sideways would be 2 units if the racket took the drag.
TEST_F(RacketFixture, APressThatBeginsOnAButtonDoesNotMoveIt) {
    const auto from = kesh::test::UiDriver::ScreenPoint(hw_.Get("*/toplevel/level"));
    ASSERT_TRUE(from.has_value());
    ui_.DragAt(*from, {200.0f, 700.0f});
    hw_.Frames(1);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

// The same 150 pixel drag moves the racket 1.5 units while play is running.
TEST_F(RacketFixture, APauseOrAnotherStateFreezesTheDrag) {
    GameStateNotice::SetGameState(EnumGameState::Suspend);
    ASSERT_TRUE(ui_.Drag("*/Canvas/触摸移动区域", {150.0f, 0.0f}));
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

// Length and position are both changed first, so that the reset has something to undo. StartPlay
// is not called after the second PlayLevel: the reset must already have happened by then.
TEST_F(RacketFixture, TheNextPreparationBringsItBackToTheCentreAtItsFirstLength) {
    TheRacket().RacketGrowthProp();
    ASSERT_TRUE(ui_.Drag("*/Canvas/触摸移动区域", {150.0f, 0.0f}));
    PlayLevel(LevelJson({{3, 3}}));
    EXPECT_FLOAT_EQ(Racket::RacketLength, 100.0f);
    EXPECT_FLOAT_EQ(RacketNode().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}
