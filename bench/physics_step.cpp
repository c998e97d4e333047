// A brick-breaker-sized physics world: 240 static bricks in a 12 x 20 grid,
// walls, 30 full-bounce balls that never meet each other, and 10 kinematic
// triggers (racket and falling props) moved by their nodes every step.
// Balls hit bricks and walls every step. Goal: at most 0.1 ms per fixed step.
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Contact2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace physics = engine::physics;
using engine::Node;
using engine::Vec2;

namespace {

constexpr float kStep = 0.02f;
constexpr int kBallLayer = 8;

// Counts the start of a contact, so a ball that stays pressed against a brick over several steps
// adds one, not one per step.
struct BounceCounter : engine::Component, physics::ContactReceiver2D {
    void OnCollisionEnter2D(const physics::Contact2D&) override { ++(*count); }
    void OnCollisionExit2D(const physics::Contact2D& c) override { lastSpeed = c.velocity.Length(); }
    bool WantsUpdate() const override { return false; }
    // Shared by all the balls and owned by BrickField. It must be set before the first step,
    // because OnCollisionEnter2D dereferences it without a null check.
    long* count = nullptr;
    float lastSpeed = 0.0f;
};

// Adds no Rigidbody2D, which leaves the box static. Full bounce without friction keeps the balls'
// speed up, and the zero threshold lets slow hits bounce as well.
Node& Solid(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node& n = parent.AddChild(name);
    n.SetLocalPosition({pos.x, pos.y, 0});
    auto& box = n.AddComponent<physics::BoxCollider2D>();
    box.SetSize(size);
    box.SetBounciness(1);
    box.SetFriction(0);
    box.SetRestitutionThreshold(0);
    return n;
}

struct BrickField {
    explicit BrickField(engine::World& world) {
        Node& game = world.CreateRoot("Game");
        physics::PhysicsWorld2D& physics = physics::PhysicsWorld2D::Of(world);
        physics.SetGravity({0, 0});
        // Neighbouring balls start about 0.21 apart, less than their 0.24 diameter, so without
        // this they would begin overlapped and push each other away.
        physics.IgnoreLayerCollision(kBallLayer, kBallLayer);
        // With half the thickness taken off, the inner faces lie at x = ±3.6 and y = ±6.1. The
        // walls overlap at the corners, leaving no gap for a ball.
        Solid(game, "Wall-Left", {-4.1f, 0}, {1, 14});
        Solid(game, "Wall-Right", {4.1f, 0}, {1, 14});
        Solid(game, "Wall-Top", {0, 6.6f}, {9, 1});
        Solid(game, "Wall-Bottom", {0, -6.6f}, {9, 1});
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 12; ++x) {
                // Centres run from (-3.3, 5.85) to (3.3, 0.15). The 0.04 gaps are narrower than a
                // ball, so the balls stay below the grid.
                Solid(game, "Brick", {x * 0.6f + 0.3f - 3.6f, 6.0f - y * 0.3f - 0.15f}, {0.56f, 0.26f});
            }
        }
        for (int i = 0; i < 30; ++i) {
            Node& ball = game.AddChild("Ball");
            ball.SetLayer(kBallLayer);
            ball.SetLocalPosition({-3.0f + 0.2f * i, -3.0f - 0.05f * i, 0});
            auto& body = ball.AddComponent<physics::Rigidbody2D>();
            body.SetGravityScale(0);
            // Angles go from 0.4 to 2.43 radians, all between 0 and pi, so every ball sets off
            // upwards to the bricks at speed 10.
            const float a = 0.4f + 0.07f * i;
            body.SetVelocity({10.0f * std::cos(a), 10.0f * std::sin(a)});
            auto& circle = ball.AddComponent<physics::CircleCollider2D>();
            circle.SetRadius(0.12f);
            circle.SetBounciness(1);
            circle.SetFriction(0);
            circle.SetRestitutionThreshold(0);
            ball.AddComponent<BounceCounter>().count = &bounces;
        }
        for (int i = 0; i < 10; ++i) {
            Node& sensor = game.AddChild(i == 0 ? "Racket" : "Prop_Split");
            sensor.SetLocalPosition({-3.0f + 0.6f * i, -5.0f, 0});
            sensor.AddComponent<physics::Rigidbody2D>().SetType(physics::BodyType::Kinematic);
            auto& box = sensor.AddComponent<physics::BoxCollider2D>();
            box.SetSize({i == 0 ? 1.0f : 0.4f, 0.2f});
            // As triggers these boxes report overlaps without deflecting the balls, so they add
            // work to the step but nothing to the bounce count.
            box.SetTrigger(true);
            sensors.push_back(&sensor);
        }
    }

    // The racket and props move by their nodes, as the games move them.
    void MoveSensors(long step) {
        for (size_t i = 0; i < sensors.size(); ++i) {
            // Each sensor runs one radian ahead of the one before on the same ellipse: at step 50,
            // sensor 3 has t = 1 + 3 = 4.
            const float t = static_cast<float>(step) * kStep + static_cast<float>(i);
            sensors[i]->SetLocalPosition({3.0f * std::sin(t), -5.0f + 0.5f * std::cos(t), 0});
        }
    }

    std::vector<Node*> sensors;
    long bounces = 0;
};

void PhysicsFixedStep(benchmark::State& state) {
    physics::RegisterComponents();
    engine::World world;
    BrickField field(world);
    physics::PhysicsWorld2D& physics = physics::PhysicsWorld2D::Of(world);
    long step = 0;
    // One simulated second goes by untimed, so the balls are already among the bricks when timing
    // starts. The step number carries on into the timed loop, which keeps the sensors from
    // jumping.
    for (int i = 0; i < 50; ++i) {
        field.MoveSensors(step++);
        physics.Step(kStep);
    }
    const long bouncesBefore = field.bounces;
    const long stepsBefore = step;
    for (auto _ : state) {
        field.MoveSensors(step++);
        physics.Step(kStep);
    }
    state.counters["bodies"] = physics.BodyCount();
    // Both differences leave out the warm-up: 600 new bounces over 200 timed steps would give 3.
    state.counters["bounces/step"] =
        static_cast<double>(field.bounces - bouncesBefore) / static_cast<double>(step - stepsBefore);
}
BENCHMARK(PhysicsFixedStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
