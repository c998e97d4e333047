/*
 * Checks coroutines that a component starts and the world resumes as frames run. Small routines
 * append to a log or raise a counter between their waits, and the tests run a known number of
 * frames between checks to see how far each one got. A routine runs at once up to its first wait
 * and then advances with the frames, until it finishes, throws, or loses its owner or its active
 * node.
 */
#include "platform/core/Routine.h"

#include "tests/core/Recorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Node;
using kesh::test::HeadlessWorld;
using kesh::test::Journal;
using kesh::test::Recorder;
using ::testing::ElementsAre;

namespace {

// A routine can await a shared pointer to this. The wait ends once IsDone() is true, which the
// test brings about by setting done.
struct Operation {
    bool done = false;
    bool IsDone() const { return done; }
};

engine::Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await engine::NextFrame{};
    log.push_back("inner end");
}

// log and flag are references used again after each wait, so they must outlive the routine, while
// op is shared by value.
engine::Routine Steps(std::vector<std::string>& log, std::shared_ptr<Operation> op, bool& flag) {
    log.push_back("start f" + std::to_string(engine::Time::FrameCount()));
    co_await engine::NextFrame{};
    log.push_back("next f" + std::to_string(engine::Time::FrameCount()));
    co_await engine::Seconds{0.5f};
    log.push_back("half second f" + std::to_string(engine::Time::FrameCount()));
    engine::Until flagSet{[&flag] { return flag; }};
    co_await flagSet;
    log.push_back("flag");
    // The await hands back a pointer, and the comparison checks that it is the very operation
    // waited on.
    auto same = co_await op;
    log.push_back(same == op ? "op" : "other op");
    co_await Inner(log);
    log.push_back("end");
}

engine::Routine Thrower(int& reached) {
    reached = 1;
    co_await engine::NextFrame{};
    // Thrown after a wait, so the error surfaces while a frame runs and not inside StartRoutine.
    throw std::runtime_error("routine failed");
}

engine::Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await engine::NextFrame{};
    }
}

}  // namespace

TEST(Routines, WaitForFramesSecondsConditionsOperationsAndNestedRoutines) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    auto& owner = hw.World().CreateRoot("owner").AddComponent<Recorder>(j, "owner");
    std::vector<std::string> log;
    auto op = std::make_shared<Operation>();
    bool flag = false;
    hw.Frames(1);
    owner.StartRoutine(Steps(log, op, flag));
    EXPECT_THAT(log, ElementsAre("start f1")) << "runs at once up to its first wait";
    hw.Frames(1);
    hw.Seconds(0.5f);
    // The wait begins in frame 2 and ends in frame 32, so 0.5 s takes 30 frames of 1/60 s.
    EXPECT_THAT(log, ElementsAre("start f1", "next f2", "half second f32"));
    flag = true;
    hw.Frames(1);
    EXPECT_EQ(log.back(), "flag");
    hw.Frames(3);
    EXPECT_EQ(log.back(), "flag");
    op->done = true;
    hw.Frames(1);
    // A routine whose wait ends runs on to its next wait in the same frame. So "op" and the start
    // of Inner come together, and one frame later so do the end of Inner and the end of Steps.
    EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()), ElementsAre("op", "inner start"));
    hw.Frames(1);
    EXPECT_THAT(std::vector<std::string>(log.end() - 2, log.end()), ElementsAre("inner end", "end"));
    EXPECT_EQ(hw.World().RoutineCount(), 0u);
}

TEST(Routines, StopWhenTheirNodeIsDeactivatedOrTheOwnerDestroyed) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    Node& n = hw.World().CreateRoot("n");
    auto& owner = n.AddComponent<Recorder>(j, "r");
    int ticks = 0;
    owner.StartRoutine(Forever(ticks));
    hw.Frames(3);
    // One tick at the start and one for each of the three frames make 4.
    EXPECT_EQ(ticks, 4);
    n.SetActive(false);
    hw.Frames(3);
    EXPECT_EQ(ticks, 4);
    n.SetActive(true);
    // The new routine ticks once immediately, which makes 5. The owner's destruction is requested
    // before another frame runs, so the three frames below must add nothing.
    owner.StartRoutine(Forever(ticks));
    hw.World().Destroy(owner);
    hw.Frames(3);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(hw.World().RoutineCount(), 0u);
}

TEST(Routines, AnErrorEndsTheRoutineAndIsLogged) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    auto& owner = hw.World().CreateRoot("n").AddComponent<Recorder>(j, "r");
    int reached = 0;
    owner.StartRoutine(Thrower(reached));
    hw.Frames(2);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(hw.Log().Contains("routine failed"));
    EXPECT_EQ(hw.World().RoutineCount(), 0u);
}

namespace {

// The routine holds op twice, as its parameter and in the lambda's capture, and both must be
// released when it ends.
engine::Routine WaitOnShared(std::shared_ptr<Operation> op, int& resumed) {
    engine::Until ready{[op] { return op->done; }};
    co_await ready;
    ++resumed;
}

}  // namespace

TEST(Routines, UntilWithACapturingConditionOwnsItsCaptureOnce) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    auto& owner = hw.World().CreateRoot("n").AddComponent<Recorder>(j, "r");
    auto op = std::make_shared<Operation>();
    int resumed = 0;
    owner.StartRoutine(WaitOnShared(op, resumed));
    hw.Frames(2);
    EXPECT_EQ(resumed, 0);
    op->done = true;
    hw.Frames(1);
    EXPECT_EQ(resumed, 1);
    // With the routine's copies gone, the test's own pointer is the one owner left.
    EXPECT_EQ(op.use_count(), 1) << "the routine let go of its capture exactly once";
}
