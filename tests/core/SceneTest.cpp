#include "tests/core/Recorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using engine::Node;
using kesh::test::HeadlessWorld;
using kesh::test::Journal;
using kesh::test::Recorder;
using ::testing::ElementsAre;

namespace {

void RegisterScenes(engine::World& w, Journal& j) {
    w.RegisterScene("Login", [&j](engine::World& world) {
        world.CreateRoot("Canvas").AddComponent<Recorder>(j, "login");
        Node& keeper = world.CreateRoot("Keeper");
        keeper.AddComponent<Recorder>(j, "keeper").onAwake = [&world](Recorder& me) {
            // Keep the first instance; later copies remove themselves.
            for (Node* root : world.Roots()) {
                if (root != &me.GetNode() && root->Name() == "Keeper" && root->IsPersistent()) {
                    world.Destroy(me.GetNode());
                    return;
                }
            }
            world.MakePersistent(me.GetNode());
        };
    });
    w.RegisterScene("Hall", [&j](engine::World& world) { world.CreateRoot("Canvas").AddComponent<Recorder>(j, "hall"); });
}

}  // namespace

TEST(Scenes, BackgroundLoadLandsAFrameLaterAndKeepsPersistentObjects) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    RegisterScenes(hw.World(), j);
    hw.World().LoadScene("Login");
    hw.Frames(1);
    EXPECT_EQ(hw.World().ActiveScene(), "Login");

    auto load = hw.World().LoadSceneAsync("Hall");
    hw.Frames(1);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(hw.World().ActiveScene(), "Login");
    hw.Frames(1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(hw.World().ActiveScene(), "Hall");
    EXPECT_NE(hw.Find("Keeper"), nullptr);
    EXPECT_EQ(hw.Find("Canvas")->GetComponent<Recorder>()->IsActiveAndEnabled(), true);
    // Made persistent in its Awake, the keeper was still enabled and started.
    EXPECT_THAT(kesh::test::Only(j, "keeper.Start"), ElementsAre("keeper.Start"));

    // Back to Login: its second Keeper removes itself, the first one stays.
    hw.World().LoadScene("Login");
    hw.Frames(2);
    int keepers = 0;
    for (Node* root : hw.World().Roots()) keepers += root->Name() == "Keeper";
    EXPECT_EQ(keepers, 1);
    EXPECT_THAT(kesh::test::Only(j, "OnDestroy"), ElementsAre("login.OnDestroy", "hall.OnDestroy", "keeper.OnDestroy"));
}

TEST(Scenes, UnknownSceneIsReportedAndNothingChanges) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    RegisterScenes(hw.World(), j);
    hw.World().LoadScene("Hall");
    hw.Frames(1);
    auto load = hw.World().LoadSceneAsync("Nowhere");
    hw.World().LoadScene("Nowhere");
    hw.Frames(2);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
    EXPECT_EQ(hw.World().ActiveScene(), "Hall");
    EXPECT_TRUE(hw.Log().Contains("\"Nowhere\" is not registered"));
}
