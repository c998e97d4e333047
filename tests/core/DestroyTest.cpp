/*
 * Drives a headless world frame by frame and checks what destroying a node or a component does,
 * and when. Recorders on the nodes write their hooks into a journal, or run a lambda that requests
 * a destroy from inside a hook, and the journal's order is the evidence. A request takes effect
 * only once a frame runs, so the checks on what is gone come after a Frames or Seconds call.
 */
#include "tests/core/Recorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::Ref;
using kesh::test::HeadlessWorld;
using kesh::test::Journal;
using kesh::test::Only;
using kesh::test::Recorder;
using ::testing::ElementsAre;

TEST(Destroy, IsDeferredToTheEndOfTheFrameAndTakesChildrenLastToFirst) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    Node& root = hw.World().CreateRoot("root");
    root.AddComponent<Recorder>(j, "root");
    for (const char* name : {"c1", "c2", "c3"}) root.AddChild(name).AddComponent<Recorder>(j, name);
    // g hangs below c2, so the expected order shows that siblings go last to first and that a
    // child goes before its own parent.
    root.Find("c2")->AddChild("g").AddComponent<Recorder>(j, "g");
    auto& killer = hw.World().CreateRoot("killer").AddComponent<Recorder>(j, "killer");
    killer.onUpdate = [&](Recorder&) {
        // Frame 2 is the last frame run below, so the request comes from inside an update of that
        // frame and must be carried out before Frames returns.
        if (engine::Time::FrameCount() == 2) {
            hw.World().Destroy(root);
            EXPECT_NE(hw.Find("root"), nullptr) << "still there until the frame ends";
        }
    };
    hw.Frames(2);
    EXPECT_THAT(Only(j, "OnDestroy"), ElementsAre("c3.OnDestroy", "g.OnDestroy", "c2.OnDestroy", "c1.OnDestroy",
                                                  "root.OnDestroy"));
    EXPECT_EQ(hw.Find("root"), nullptr);
}

TEST(Destroy, ChainsRequestedByDestroyHooksDrainInTheSamePass) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    Node& a = hw.World().CreateRoot("a");
    Node& b = hw.World().CreateRoot("b");
    Node& c = hw.World().CreateRoot("c");
    // This lambda runs during a's teardown, so b is queued while the pass is already under way,
    // and b does the same to c. The single frame below must clear all three.
    a.AddComponent<Recorder>(j, "a").onDestroy = [&](Recorder&) { hw.World().Destroy(b); };
    b.AddComponent<Recorder>(j, "b").onDestroy = [&](Recorder&) { hw.World().Destroy(c); };
    c.AddComponent<Recorder>(j, "c");
    hw.Frames(1);
    hw.World().Destroy(a);
    hw.Frames(1);
    EXPECT_THAT(Only(j, "OnDestroy"), ElementsAre("a.OnDestroy", "b.OnDestroy", "c.OnDestroy"));
    EXPECT_TRUE(hw.World().Roots().empty());
}

TEST(Destroy, UsingADeadRefThrowsMissingObjectWhichTheLoopLogsAndSurvives) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    Node& target = hw.World().CreateRoot("target");
    Ref<Node> ref(&target);
    hw.World().Destroy(target);
    hw.Frames(1);
    EXPECT_THROW(ref->Name(), engine::MissingObject);

    auto& user = hw.World().CreateRoot("user").AddComponent<Recorder>(j, "user");
    int updates = 0;
    user.onUpdate = [&](Recorder&) {
        ++updates;
        ref->SetName("boom");  // throws every frame
    };
    auto& bystander = hw.World().CreateRoot("bystander").AddComponent<Recorder>(j, "bystander");
    (void)bystander;
    // Clearing first keeps earlier entries out of the error count below: three frames with one
    // throw each give exactly 3.
    hw.Log().Clear();
    hw.Frames(3);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Only(j, "bystander.Update").size(), 3u) << "an error ends only its own step";
    EXPECT_TRUE(hw.Log().Contains("missing object"));
    EXPECT_EQ(hw.Log().Count(engine::LogLevel::Error), 3u);
}

TEST(Destroy, DestroyingAComponentLeavesItsNodeAndStopsItsTimedCalls) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    Node& n = hw.World().CreateRoot("n");
    auto& r = n.AddComponent<Recorder>(j, "r");
    int calls = 0;
    // The call is due at 0.1 s, well inside the 0.5 s run below, so a count of 0 means that
    // destroying r cancelled it.
    r.Invoke(0.1f, [&] { ++calls; });
    hw.World().Destroy(r);
    hw.Seconds(0.5f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(hw.Find("n"), nullptr);
}
