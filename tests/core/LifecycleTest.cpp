#include "tests/core/Recorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Node;
using kesh::test::HeadlessWorld;
using kesh::test::Journal;
using kesh::test::Only;
using kesh::test::Recorder;
using ::testing::ElementsAre;

TEST(Lifecycle, SceneLoadRunsEveryCreatedStepBeforeAnyStart) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    hw.World().RegisterScene("Two", [&](engine::World& w) {
        w.CreateRoot("a").AddComponent<Recorder>(j, "a");
        w.CreateRoot("b").AddComponent<Recorder>(j, "b");
    });
    hw.World().LoadScene("Two");
    hw.Frames(2);
    const std::vector<std::string> firstSix(j.begin(), j.begin() + 6);
    EXPECT_THAT(firstSix, ElementsAre("a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "a.Start", "b.Start"));
}

TEST(Lifecycle, StartRunsBeforeFirstUpdateAlsoWhenAddedMidFrameOrInsideStart) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    Node& node = hw.World().CreateRoot("n");
    auto& first = node.AddComponent<Recorder>(j, "first");
    first.onStart = [&](Recorder& r) { r.GetNode().AddComponent<Recorder>(j, "fromStart"); };
    first.onUpdate = [&](Recorder& r) {
        if (engine::Time::FrameCount() == 1) r.GetNode().AddComponent<Recorder>(j, "fromUpdate");
    };
    hw.Frames(2);
    // Added inside Start: started in the same pass and updated in that frame.
    // Added during Update: started next frame, before its first update.
    EXPECT_THAT(Only(j, "Start"), ElementsAre("first.Start", "fromStart.Start", "fromUpdate.Start"));
    EXPECT_THAT(Only(j, ".Update"), ElementsAre("first.Update", "fromStart.Update", "first.Update",
                                               "fromStart.Update", "fromUpdate.Update"));
}

TEST(Lifecycle, ComponentMayDestroyItsNodeWhileBeingCreated) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    Node& node = hw.World().CreateRoot("doomed");
    node.SetActive(false);
    node.AddChild("child").AddComponent<Recorder>(j, "child");
    node.AddComponent<Recorder>(j, "r").onAwake = [&](Recorder& me) { hw.World().Destroy(me.GetNode()); };
    engine::Ref<Node> ref(&node);
    node.SetActive(true);
    EXPECT_TRUE(ref.Alive()) << "destruction waits for the end of the frame";
    hw.Frames(1);
    EXPECT_FALSE(ref.Alive());
    EXPECT_THAT(j, ElementsAre("r.Awake", "child.Awake", "child.OnDestroy", "r.OnDestroy"));
}

TEST(Lifecycle, DestroyInsideAwakeSkipsTheRestOfCreation) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    nlohmann::json tree = {{"name", "t"}};
    Node& n = hw.World().CreateRoot("holder");
    n.SetActive(false);
    auto& r = n.AddComponent<Recorder>(j, "r");
    r.onAwake = [&](Recorder& me) { hw.World().Destroy(me); };
    n.SetActive(true);
    hw.Frames(1);
    EXPECT_THAT(j, ElementsAre("r.Awake", "r.OnDestroy"));
    EXPECT_EQ(n.ComponentCount(), 0u);
}

TEST(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationEnablesIt) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    Node& parent = hw.World().CreateRoot("p");
    Node& child = parent.AddChild("c");
    child.AddComponent<Recorder>(j, "c");
    Node& hidden = parent.AddChild("h");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(j, "h");
    hw.Frames(1);
    j.clear();
    parent.SetActive(false);
    hw.Frames(1);
    parent.SetActive(true);
    EXPECT_THAT(j, ElementsAre("c.OnDisable", "c.OnEnable"));
    hidden.SetActive(true);
    EXPECT_THAT(j, ElementsAre("c.OnDisable", "c.OnEnable", "h.Awake", "h.OnEnable"));
}
