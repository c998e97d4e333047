// Full-bounce balls keep their speed, stay in their box, and report the
// bounce itself in their contact callbacks.

#include "tests/physics/PhysicsTestKit.h"

#include <cmath>

namespace kesh::test {
namespace {

constexpr Vec2 kInner{10.0f, 6.0f};
constexpr float kRadius = 0.25f;

struct SpeedCase {
    float speed;     // world units per second
    float degrees;   // direction of the start velocity
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.speed << " units/s at " << c.degrees << " deg"; }

class BallInBox : public PhysicsTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BallInBox, KeepsItsSpeedAndStaysInsideFor1000Steps) {
    const SpeedCase c = GetParam();
    Walls(kInner);
    const float rad = c.degrees * engine::kDegToRad;
    const Vec2 start{c.speed * std::cos(rad), c.speed * std::sin(rad)};
    Node& ball = Make("Ball", {0.3f, -0.2f}, {Rigidbody("Dynamic", start), Bouncy(Circle(kRadius))});
    auto& body = *ball.GetComponent<physics::Rigidbody2D>();
    ContactLog& log = Log(ball);

    const float limitX = kInner.x / 2 - kRadius + 0.01f, limitY = kInner.y / 2 - kRadius + 0.01f;
    float worstSpeedError = 0.0f;
    for (int step = 1; step <= 1000; ++step) {
        Steps(1);
        worstSpeedError = std::max(worstSpeedError, std::fabs(body.Velocity().Length() - c.speed));
        const Vec2 p = ball.Position().xy();
        ASSERT_LE(std::fabs(p.x), limitX) << "left the box sideways at step " << step;
        ASSERT_LE(std::fabs(p.y), limitY) << "left the box at step " << step;
    }
    EXPECT_LE(worstSpeedError, 1e-4f);
    EXPECT_EQ(Physics().StepCount(), 1000);
    EXPECT_GE(log.Count("CollisionEnter"), c.speed >= 7.5f ? 10 : 1) << "the ball met the walls";
}

INSTANTIATE_TEST_SUITE_P(Physics, BallInBox,
                         ::testing::Values(SpeedCase{1.0f, 30.0f}, SpeedCase{7.5f, 63.0f}, SpeedCase{30.0f, 45.0f},
                                           SpeedCase{55.0f, 200.0f}, SpeedCase{100.0f, 45.0f},
                                           SpeedCase{100.0f, 101.0f},
                                           // Box2D alone would cap this at 100 units/s (2 m a step).
                                           SpeedCase{180.0f, 17.0f}));

// A ball meets a wall at 45 degrees: the exit carries the reflected
// velocity, the enter the approach as relative velocity.
struct ReflectCase {
    const char* wall;
    Vec2 wallPos, wallSize;
    Vec2 start;     // ball velocity before the bounce
    Vec2 reflected; // after it
};

void PrintTo(const ReflectCase& c, std::ostream* os) { *os << c.wall; }

class Reflection : public PhysicsTest, public ::testing::WithParamInterface<ReflectCase> {};

TEST_P(Reflection, ExitCarriesThePostBounceVelocity) {
    const ReflectCase c = GetParam();
    Make(c.wall, c.wallPos, {Bouncy(Box(c.wallSize))});
    Node& ball = Make("Ball", {0, 0}, {Rigidbody("Dynamic", c.start), Bouncy(Circle(0.25f))});
    ContactLog& log = Log(ball);
    Steps(60);

    EXPECT_EQ(log.Story(), (std::vector<std::string>{std::string("CollisionEnter:") + c.wall,
                                                    std::string("CollisionExit:") + c.wall}));
    const ContactNote* enter = log.Last("CollisionEnter");
    const ContactNote* exit = log.Last("CollisionExit");
    ASSERT_TRUE(enter && exit);
    EXPECT_NEAR(enter->relativeVelocity.x, c.start.x, 1e-4f);
    EXPECT_NEAR(enter->relativeVelocity.y, c.start.y, 1e-4f);
    EXPECT_NEAR(exit->velocity.x, c.reflected.x, 1e-4f);
    EXPECT_NEAR(exit->velocity.y, c.reflected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Reflection,
    ::testing::Values(ReflectCase{"Wall-Bottom", {0, -2}, {20, 1}, {3, -3}, {3, 3}},
                      ReflectCase{"Wall-Right", {2, 0}, {1, 20}, {4, 4}, {-4, 4}},
                      ReflectCase{"Wall-Top", {0, 2}, {20, 1}, {-5, 5}, {-5, -5}}));

// The same scene at one unit a metre and at 100 units a metre (reference
// pixels), scaled by 100, moves the same way in world units.
TEST_F(PhysicsTest, UnitsPerMetreScalesWholeScenes) {
    const auto run = [this](float k) {
        Physics().SetUnitsPerMetre(k);
        Physics().SetGravity({0, -9.81f * k});
        Node& floor = Make("Floor", {0, -2 * k}, {Box({20 * k, 1 * k})});
        Json circle = Circle(0.25f * k);
        circle["bounciness"] = 0.5;
        circle["restitutionThreshold"] = 0.5 * k;
        Node& ball = Make("Ball", {0, 0}, {Rigidbody("Dynamic", {1 * k, 2 * k}, 1.0f), circle});
        Steps(90);
        const Vec2 p = ball.Position().xy() / k;
        W().Destroy(ball);
        W().Destroy(floor);
        Steps(1);
        return p;
    };
    const Vec2 metres = run(1.0f);
    const Vec2 pixels = run(100.0f);
    EXPECT_GT(metres.x, 1.0f) << "the ball moved";
    EXPECT_NEAR(pixels.x, metres.x, 1e-3f);
    EXPECT_NEAR(pixels.y, metres.y, 1e-3f);
    EXPECT_EQ(Physics().BodyCount(), 0);
}

}  // namespace
}  // namespace kesh::test
