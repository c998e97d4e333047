/*
 * Checks particle systems built from JSON fields, the way templates describe them, and stepped
 * frame by frame in a headless world. A test builds a system, starts it with Play, Emit or its
 * play-on-awake default, runs a known number of 1/60 s frames and compares counts, positions and
 * the stopped state with values worked out from rate, lifetime and duration. A system counts as
 * stopped when it no longer emits and its last particle, and those of its child systems, are gone.
 */
#include "platform/anim/AnimComponents.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/Node.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Node;
using kesh::test::HeadlessWorld;
namespace anim = engine::anim;
using Json = nlohmann::json;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // The body runs after hw is built and before the test body, so the component types are known
    // by the time System instantiates a tree.
    ParticleTest() { anim::RegisterComponents(); }

    // A node with a particle system read from template fields.
    anim::ParticleSystem& System(const std::string& fields, Node* parent = nullptr, const std::string& name = "fx") {
        // Each inner pair starts with a string, so the JSON library builds an object from the
        // list.
        Json tree = {{"name", name}, {"components", Json::array({Json::parse(fields)})}};
        // Added here so that the field strings need not repeat the type.
        tree["components"][0]["type"] = "ParticleSystem";
        Node& n = hw.World().Instantiate(tree, parent);
        return *n.GetComponent<anim::ParticleSystem>();
    }

    // Frames until the system reports stopped (or `limit`).
    int FramesUntilStopped(const anim::ParticleSystem& ps, int limit = 600) {
        // The frame is stepped before the check, so the result is at least 1 and counts from the
        // call. On reaching the limit the result is -1, which matches no expected frame. Other
        // systems in the world advance as well.
        for (int frame = 1; frame <= limit; ++frame) {
            hw.Frames(1);
            if (ps.IsStopped()) return frame;
        }
        return -1;
    }

    HeadlessWorld hw;
};

struct StopCase {
    const char* fields;
    int stopFrame;  // 1/60 s frames after Play
    const char* why;
};

// The test framework finds this by argument lookup and shows the reason instead of raw bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.why; }

class ParticleStop : public ParticleTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ParticleStop, IsExactOnTheVirtualClock) {
    const StopCase c = GetParam();
    anim::ParticleSystem& ps = System(c.fields);
    ps.Play();
    // Play takes effect at once, before any frame has run.
    EXPECT_FALSE(ps.IsStopped());
    EXPECT_EQ(FramesUntilStopped(ps), c.stopFrame) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Anim, ParticleStop,
    ::testing::Values(
        StopCase{R"({"playOnAwake": false, "duration": 0.2, "rate": 0, "lifetime": 0.5,
                    "bursts": [{"time": 0, "count": 10}]})",
                 30, "a burst at 0 lives 0.5 s"},
        StopCase{R"({"playOnAwake": false, "duration": 1, "rate": 10, "lifetime": 0.25})", 75,
                 "the last of the steady emission leaves at 1 s and lives 0.25 s"},
        StopCase{R"({"playOnAwake": false, "duration": 0.5, "rate": 0, "lifetime": 0.3,
                    "bursts": [{"time": 0.25, "count": 5}]})",
                 33, "a burst at 0.25 s living 0.3 s outlasts the 0.5 s cycle"},
        StopCase{R"({"playOnAwake": false, "duration": 0.2, "rate": 0, "lifetime": 1,
                    "bursts": [{"time": 0.5, "count": 5}]})",
                 12, "a burst after the duration never comes"}));

TEST_F(ParticleTest, LoopingSystemRunsUntilStopped) {
    anim::ParticleSystem& loop = System(R"({"looping": true, "duration": 0.5, "rate": 20, "lifetime": 0.42})");
    hw.Seconds(3.0f);
    EXPECT_FALSE(loop.IsStopped());
    EXPECT_TRUE(loop.IsEmitting());
    // 20 * 0.42 = 8.4, so either 8 or 9 are alive depending on where the frame falls between two
    // emissions.
    EXPECT_GE(loop.ParticleCount(), 8u);  // 20 a second living 0.42 s, across cycle ends
    EXPECT_LE(loop.ParticleCount(), 9u);

    loop.Stop();  // emission stops, the particles live out their lives
    EXPECT_FALSE(loop.IsStopped());
    const int frames = FramesUntilStopped(loop);
    // The newest particle is at most 0.05 s old at the stop, so it has between 0.37 s (22.2
    // frames) and 0.42 s (25.2 frames) left.
    EXPECT_GT(frames, 20);
    EXPECT_LE(frames, 26);

    loop.Play();
    hw.Frames(10);
    loop.Stop(true, anim::StopBehavior::StopEmittingAndClear);
    // Clearing removes the particles immediately, so no frame is needed before the system reports
    // stopped.
    EXPECT_TRUE(loop.IsStopped());
}

TEST_F(ParticleTest, ChildSystemsPlayWithTheirParentAndCountForStopped) {
    anim::ParticleSystem& burst = System(R"({"playOnAwake": false, "duration": 0.1, "rate": 0, "lifetime": 0.2,
        "bursts": [{"time": 0, "count": 3}]})");
    anim::ParticleSystem& around = System(R"({"playOnAwake": false, "duration": 0.1, "rate": 0, "lifetime": 0.5,
        "bursts": [{"time": 0, "count": 4}], "color": [1, 1, 1, 1]})",
                                          &burst.GetNode(), "star_around");
    // The colour of a block is set on the named child before each play.
    burst.GetNode().Find("star_around")->GetComponent<anim::ParticleSystem>()->SetStartColor(
        engine::Color::FromBytes(176, 35, 0));
    burst.Play();
    hw.Frames(12);  // 0.2 s: the parent's own particles are gone
    // With false the children are left out of the answer; without it the child's four live
    // particles keep the parent from being stopped.
    EXPECT_TRUE(burst.IsStopped(false));
    EXPECT_FALSE(burst.IsStopped());
    ASSERT_EQ(around.ParticleCount(), 4u);
    // The colour set from code replaced the white given in the fields.
    EXPECT_EQ(around.Particles()[0].startColor, engine::Color::FromBytes(176, 35, 0));
    hw.Frames(18);  // 0.5 s
    EXPECT_TRUE(burst.IsStopped());
}

TEST_F(ParticleTest, ParticlesMoveFadeAndShrinkOverTheirLives) {
    anim::ParticleSystem& ps = System(R"({"playOnAwake": false, "duration": 0.1, "rate": 0, "lifetime": 1,
        "speed": 120, "direction": 0, "arc": 0, "size": 20, "endSize": 0, "color": [1, 0.5, 0, 1],
        "endColor": [1, 1, 1, 0], "bursts": [{"time": 0, "count": 1}]})");
    ps.GetNode().SetLocalPosition({100, 0, 0});
    ps.Play();
    hw.Frames(30);  // half its life
    ASSERT_EQ(ps.ParticleCount(), 1u);
    const anim::Particle& p = ps.Particles()[0];
    // 30 frames are 0.5 s, and 120 * 0.5 = 60 along x, since direction 0 with arc 0 leaves no
    // spread.
    EXPECT_NEAR(p.position.x, 60.0f, 1e-2f);  // local space, 120 units a second
    EXPECT_NEAR(ps.WorldPositionOf(p).x, 160.0f, 1e-2f);
    EXPECT_NEAR(p.size, 10.0f, 1e-3f);
    // The end colour acts as a factor on the start colour: green is 0.5 * 1 = 0.5, where a plain
    // blend from 0.5 to 1 would give 0.75. Alpha is 1 * 0.5.
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhereTheyWereEmitted) {
    anim::ParticleSystem& ps = System(R"({"playOnAwake": false, "space": "world", "duration": 0.1, "rate": 0,
        "lifetime": 1, "bursts": [{"time": 0, "count": 1}]})");
    ps.GetNode().SetPosition({10, 20, 0});
    ps.Play();
    // The burst has to be out before the node moves, otherwise it would appear at the new place.
    hw.Frames(1);
    ps.GetNode().SetPosition({500, 500, 0});
    hw.Frames(1);
    ASSERT_EQ(ps.ParticleCount(), 1u);
    EXPECT_NEAR(ps.WorldPositionOf(ps.Particles()[0]).x, 10.0f, 1e-4f);
}

TEST_F(ParticleTest, HidingClearsAndShowingPlaysOnAwake) {
    anim::ParticleSystem& awake = System(R"({"duration": 1, "rate": 30, "lifetime": 1})");
    anim::ParticleSystem& manual = System(R"({"playOnAwake": false, "duration": 1, "rate": 30})", nullptr, "manual");
    hw.Frames(10);
    // 10 frames at 30 a second give 5 particles.
    EXPECT_EQ(awake.ParticleCount(), 5u);
    EXPECT_TRUE(manual.IsStopped());

    awake.GetNode().SetActive(false);
    EXPECT_TRUE(awake.IsStopped());
    awake.Play();  // a hidden system cannot start
    hw.Frames(10);
    EXPECT_TRUE(awake.IsStopped());
    awake.GetNode().SetActive(true);
    hw.Frames(2);
    // 2 frames at 30 a second give 1, so neither the 5 old particles nor the refused Play left
    // anything behind.
    EXPECT_EQ(awake.ParticleCount(), 1u);
}

// An idle system sits out the frame; Play or Emit must bring it back to life.
TEST_F(ParticleTest, IdleSystemsRunAgainWhenPlayedOrEmitted) {
    const char* fields = R"({"playOnAwake": false, "duration": 0.1, "rate": 0, "lifetime": 0.5, "speed": 60,
        "direction": 0, "arc": 0, "bursts": [{"time": 0, "count": 2}]})";
    anim::ParticleSystem& played = System(fields, nullptr, "played");
    anim::ParticleSystem& emitted = System(fields, nullptr, "emitted");
    anim::ParticleSystem& busy = System(R"({"looping": true, "duration": 1, "rate": 10, "lifetime": 1})", nullptr, "busy");
    for (int round = 0; round < 2; ++round) {  // the second round wakes systems that went idle
        hw.Frames(3);
        EXPECT_TRUE(played.IsStopped());
        played.Play();
        // Emit works without Play and adds just its own 3 particles; the burst in the fields does
        // not fire.
        emitted.Emit(3);
        hw.Frames(15);  // 0.25 s: the particles have moved half their lives' way
        ASSERT_EQ(played.ParticleCount(), 2u);
        ASSERT_EQ(emitted.ParticleCount(), 3u);
        EXPECT_NEAR(played.Particles()[0].position.x, 15.0f, 0.5f);
        EXPECT_NEAR(emitted.Particles()[0].position.x, 15.0f, 0.5f);
        // 15 more frames complete the 0.5 s lifetime. Both systems started on the same frame, so
        // the other one has ended too.
        EXPECT_EQ(FramesUntilStopped(emitted), 15);
        EXPECT_TRUE(played.IsStopped());
        EXPECT_FALSE(busy.IsStopped());
    }
}

TEST_F(ParticleTest, ParticleCountIsCapped) {
    anim::ParticleSystem& ps = System(R"({"playOnAwake": false, "maxParticles": 64, "rate": 0, "lifetime": 1,
        "bursts": [{"time": 0, "count": 100}]})");
    ps.Play();
    ps.Emit(10);
    hw.Frames(1);
    // The burst of 100 and the 10 emitted on top share one limit of 64.
    EXPECT_EQ(ps.ParticleCount(), 64u);
}

TEST_F(ParticleTest, ClonesKeepTheSettings) {
    anim::ParticleSystem& ps = System(R"({"playOnAwake": false, "duration": 0.4, "looping": true,
        "lifetime": [0.2, 0.6], "rate": 7, "bursts": [{"time": 0.1, "count": 3}], "space": "world",
        "sprite": "Eliminate/VFX/star", "sortingOrder": 4})");
    // Set after loading, so the clone must copy the current state and not reread the template.
    ps.SetStartColor({0, 0, 1, 1});
    Node& copy = hw.World().Clone(ps.GetNode(), nullptr);
    const auto& c = *copy.GetComponent<anim::ParticleSystem>();
    EXPECT_FLOAT_EQ(c.Duration(), 0.4f);
    EXPECT_TRUE(c.Looping());
    EXPECT_FALSE(c.PlayOnAwake());
    EXPECT_FLOAT_EQ(c.Lifetime().max, 0.6f);
    EXPECT_FLOAT_EQ(c.Rate(), 7.0f);
    ASSERT_EQ(c.Bursts().size(), 1u);
    EXPECT_EQ(c.Bursts()[0].count, 3);
    EXPECT_EQ(c.Space(), anim::SimulationSpace::World);
    EXPECT_EQ(c.StartColor(), (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(c.SpriteReference(), "Eliminate/VFX/star");
    EXPECT_EQ(c.SortingOrder(), 4);
    EXPECT_TRUE(c.IsStopped());
}

}  // namespace
