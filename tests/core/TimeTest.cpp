/*
 * Checks how virtual time drives fixed steps and delayed calls. Each test attaches Recorder
 * components to nodes of a headless world, moves its clock by frames or seconds, and then looks at
 * what ran. The Journal is declared before the world because locals are destroyed in reverse
 * order.
 */
#include "tests/core/Recorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Node;
using kesh::test::HeadlessWorld;
using kesh::test::Journal;
using kesh::test::Recorder;
using ::testing::ElementsAre;

struct FixedCase {
    float frame;
    int frames;
    float timeScale;
    int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedSteps, MatchVirtualTime) {
    const FixedCase c = GetParam();
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    auto& r = hw.World().CreateRoot("r").AddComponent<Recorder>(j, "r");
    engine::Time::SetTimeScale(c.timeScale);
    hw.World().AdvanceFrames(c.frames, c.frame);
    EXPECT_EQ(r.fixedSteps, c.expectedSteps);
}

// The second row sets the step at 0.02 s: 100 such frames give 100 steps. So 20 frames of 0.05 s
// make 1 s and 50 steps, while three 1 s frames would give 150 if they weren't clipped.
INSTANTIATE_TEST_SUITE_P(Core, FixedSteps,
                         ::testing::Values(FixedCase{1.0f / 60, 60, 1.0f, 50},  // 1 s at 60 fps
                                           FixedCase{0.02f, 100, 1.0f, 100},     // one step a frame
                                           FixedCase{0.05f, 20, 1.0f, 50},       // several steps a frame
                                           FixedCase{1.0f / 60, 60, 0.5f, 25},   // half speed
                                           FixedCase{1.0f / 60, 60, 0.0f, 0},    // paused
                                           FixedCase{1.0f, 3, 1.0f, 49}));       // long frames are clipped

TEST(TimedCalls, RunInDueTimeThenInsertionOrderAndDieWithTheirOwner) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    auto& a = hw.World().CreateRoot("a").AddComponent<Recorder>(j, "a");
    auto& b = hw.World().CreateRoot("b").AddComponent<Recorder>(j, "b");
    std::vector<std::string> order;
    a.Invoke(0.5f, [&] { order.push_back("a0.5"); });
    b.Invoke(0.2f, [&] { order.push_back("b0.2"); });
    // Due at the same time as b's call but added later, so it runs second.
    a.Invoke(0.2f, [&] { order.push_back("a0.2"); });
    b.Invoke(0.9f, [&] { order.push_back("b0.9"); });
    a.Invoke(0.0f, [&] {
        order.push_back("a0");
        a.Invoke(0.0f, [&] { order.push_back("nested"); });  // waits for the next frame
    });
    hw.Frames(1);
    EXPECT_THAT(order, ElementsAre("a0"));
    // Passes 0.2 and 0.5 but stops short of 0.9, so b's last call is still pending when b is
    // destroyed.
    hw.Seconds(0.6f);
    hw.World().Destroy(b);
    hw.Seconds(1.0f);
    EXPECT_THAT(order, ElementsAre("a0", "nested", "b0.2", "a0.2", "a0.5"));
}

TEST(TimedCalls, CancelByOwnerOrIdAndKeepRunningWhileInactive) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    Node& n = hw.World().CreateRoot("n");
    auto& r = n.AddComponent<Recorder>(j, "r");
    // The calls add 1, 10 and 100, so the sum tells which of them ran; 11 would mean that the
    // cancelled id still fired.
    int fired = 0;
    r.Invoke(0.1f, [&] { fired += 1; });
    const auto id = hw.World().Invoke(&r, 0.1f, [&] { fired += 10; });
    r.Invoke(0.2f, [&] { fired += 100; });
    hw.World().CancelInvoke(id);
    n.SetActive(false);
    // Lies between the two due times: the 0.1 s call runs although its node is inactive, and the
    // 0.2 s call is left for CancelInvokes.
    hw.Seconds(0.15f);
    EXPECT_EQ(fired, 1);
    r.CancelInvokes();
    hw.Seconds(0.3f);
    EXPECT_EQ(fired, 1);
}
