// What code hands to bodies: non-finite values are refused before Box2D
// sees them, MovePosition sweeps to its target, and templates carry every
// field through a clone.

#include "tests/physics/PhysicsTestKit.h"

#include <cmath>
#include <limits>

namespace kesh::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct BadInput {
    const char* what;
    // Takes both the node and its body, since bad values can come in through the transform or a
    // collider as well as through the body.
    std::function<void(Node&, physics::Rigidbody2D&)> apply;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInput. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.what; }

class RefusedInput : public PhysicsTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RefusedInput, IsLoggedAndNeverReachesTheWorld) {
    const BadInput c = GetParam();
    // The floor's top is at -2.5, so a ball of radius 0.25 falling at 2 units/s touches it after
    // 2.25 / 2 = 1.125 s, about step 57. That is after the bad call at step 5, so the bounce shows
    // that the body still collides.
    Make("Floor", {0, -3}, {Bouncy(Box({20, 1}))});
    Node& ball = Make("Ball", {0, 0}, {Rigidbody("Dynamic", {1, -2}), Bouncy(Circle(0.25f))});
    // Gets no bad input itself; it shows whether a bad value spreads to other bodies.
    Node& witness = Make("Witness", {5, 0}, {Rigidbody("Dynamic", {0, -2}), Bouncy(Circle(0.25f))});
    auto& body = *ball.GetComponent<physics::Rigidbody2D>();
    Steps(5);
    // Only the echo is off, as the refusal is expected. The log still records it for the check
    // below.
    engine::Log::SetEcho(false);
    c.apply(ball, body);
    Steps(100);
    engine::Log::SetEcho(true);
    EXPECT_TRUE(hw.Log().Contains("refused")) << c.what;
    const Vec2 p = ball.Position().xy(), v = body.Velocity();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y));
    // The start velocity (1, -2) has length sqrt(5). Gravity scale is 0 and the bounce is full, so
    // the speed holds while the direction may change.
    EXPECT_NEAR(v.Length(), std::sqrt(5.0f), 1e-3f) << "the ball goes on as before";
    EXPECT_NEAR(witness.GetComponent<physics::Rigidbody2D>()->Velocity().Length(), 2.0f, 1e-3f);
}

// The rows cover the three ways in: calls on the body, changes to the node's transform, and a
// collider's shape.
INSTANTIATE_TEST_SUITE_P(
    Physics, RefusedInput,
    ::testing::Values(
        BadInput{"NaN velocity", [](Node&, physics::Rigidbody2D& b) { b.SetVelocity({kNaN, 0}); }},
        BadInput{"infinite velocity", [](Node&, physics::Rigidbody2D& b) { b.SetVelocity({0, -kInf}); }},
        BadInput{"NaN angular velocity", [](Node&, physics::Rigidbody2D& b) { b.SetAngularVelocity(kNaN); }},
        BadInput{"NaN position", [](Node&, physics::Rigidbody2D& b) { b.SetPosition({kNaN, kNaN}); }},
        BadInput{"infinite move target", [](Node&, physics::Rigidbody2D& b) { b.MovePosition({kInf, 0}); }},
        BadInput{"NaN node position", [](Node& n, physics::Rigidbody2D&) { n.SetLocalPosition({kNaN, 0, 0}); }},
        BadInput{"infinite node rotation", [](Node& n, physics::Rigidbody2D&) { n.SetLocalRotation(kInf); }},
        BadInput{"NaN node scale", [](Node& n, physics::Rigidbody2D&) { n.SetLocalScale({kNaN, 1, 1}); }},
        BadInput{"NaN radius", [](Node& n, physics::Rigidbody2D&) {
                     n.GetComponent<physics::CircleCollider2D>()->SetRadius(kNaN);
                 }}));

// Covering 3 units in one step of 0.02 s takes a sweep at 150 units/s, which must not remain as
// the body's velocity.
TEST_F(PhysicsTest, MovePositionReachesTheTargetInOneStepAndKeepsTheVelocity) {
    Physics().SetGravity({0, 0});
    Node& racket = Make("Racket", {0, 0}, {Rigidbody("Kinematic", {0, 1}), Box({1, 0.2f}, true)});
    auto& body = *racket.GetComponent<physics::Rigidbody2D>();
    body.MovePosition({3, 0});
    Steps(1);
    EXPECT_NEAR(racket.Position().x, 3.0f, 1e-5f);
    // The move replaces the body's own velocity for that step. Had (0, 1) been added, y would be
    // 0.02.
    EXPECT_NEAR(racket.Position().y, 0.0f, 1e-5f);
    EXPECT_EQ(body.Velocity(), (Vec2{0, 1})) << "the move's velocity lasts one step";
    // 50 steps of 0.02 s make one second at (0, 1): y grows by 1 and x stays where the move left
    // it.
    Steps(50);
    EXPECT_NEAR(racket.Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(racket.Position().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, TemplateFieldsSurviveAClone) {
    // nlohmann reads a braced list as an object only when each element is a pair that starts with
    // a string. So {1.5, -2} stays an array of two numbers.
    Json tree = {{"name", "Ball"},
                 {"tag", "Player"},
                 {"layer", 8},
                 {"components",
                  {{{"type", "Rigidbody2D"},
                    {"bodyType", "Kinematic"},
                    {"velocity", {1.5, -2}},
                    {"angularVelocity", 90},
                    {"gravityScale", 0.5},
                    {"fixedRotation", true},
                    {"collisionDetection", "Continuous"},
                    {"simulated", true}},
                   {{"type", "CircleCollider2D"},
                    {"radius", 0.3},
                    {"offset", {0.1, 0.2}},
                    {"isTrigger", true},
                    {"friction", 0},
                    {"bounciness", 1},
                    {"restitutionThreshold", 0},
                    {"density", 2}}}}};
    Node& made = W().Instantiate(tree, nullptr);
    // The checks below read the copy, so a value has to survive both the load from JSON and the
    // clone.
    Node& copy = W().Clone(made, nullptr);
    EXPECT_EQ(copy.Tag(), "Player");
    EXPECT_EQ(copy.Layer(), 8);
    const auto& rb = *copy.GetComponent<physics::Rigidbody2D>();
    EXPECT_EQ(rb.Type(), physics::BodyType::Kinematic);
    EXPECT_NEAR(rb.Velocity().x, 1.5f, 1e-6f);
    EXPECT_NEAR(rb.AngularVelocity(), 90.0f, 1e-4f);
    EXPECT_EQ(rb.GravityScale(), 0.5f);
    EXPECT_TRUE(rb.FixedRotation());
    EXPECT_TRUE(rb.Continuous());
    const auto& circle = *copy.GetComponent<physics::CircleCollider2D>();
    // 0.3 and 0.2 have no exact binary form, so they get a tolerance. Values such as 0.5, 1 and 2
    // are exact and can be compared directly.
    EXPECT_NEAR(circle.Radius(), 0.3f, 1e-6f);
    EXPECT_NEAR(circle.Offset().y, 0.2f, 1e-6f);
    EXPECT_TRUE(circle.IsTrigger());
    EXPECT_EQ(circle.Friction(), 0.0f);
    EXPECT_EQ(circle.Bounciness(), 1.0f);
    EXPECT_EQ(circle.RestitutionThreshold(), 0.0f);
    EXPECT_EQ(circle.Density(), 2.0f);
    // No step has run since the clone, so the collider must join the physics world as part of
    // Clone.
    EXPECT_TRUE(circle.InWorld());
}

TEST_F(PhysicsTest, SceneSettingsApplyWhileTheSceneLives) {
    Json tree = {{"name", "Root"},
                 {"components",
                  {{{"type", "Physics2DSettings"},
                    {"gravity", {0, 0}},
                    {"unitsPerMetre", 100},
                    {"ignoreLayerCollisions", {{8, 8}, {8, 9}}}}}}};
    Node& root = W().Instantiate(tree, nullptr);
    EXPECT_EQ(Physics().Gravity(), (Vec2{0, 0}));
    EXPECT_EQ(Physics().UnitsPerMetre(), 100.0f);
    // The template lists the pair as {8, 9} and the test asks for (9, 8), so the order of the
    // layers must not matter. Layer 9 against itself is not listed and still collides.
    EXPECT_TRUE(Physics().IsLayerCollisionIgnored(9, 8));
    EXPECT_FALSE(Physics().IsLayerCollisionIgnored(9, 9));
    // The settings belong to the component. Once its node is gone, gravity, scale and ignored
    // pairs must all return to their defaults, or they would leak into the next scene.
    W().Destroy(root);
    Steps(1);
    EXPECT_EQ(Physics().Gravity(), physics::PhysicsWorld2D::kDefaultGravity);
    EXPECT_EQ(Physics().UnitsPerMetre(), 1.0f);
    EXPECT_FALSE(Physics().IsLayerCollisionIgnored(8, 8));
}

}  // namespace
}  // namespace kesh::test
