// Contacts end once when a side goes away, callbacks may destroy nodes, and
// a failing callback stops only itself.

#include "tests/physics/PhysicsTestKit.h"

namespace kesh::test {
namespace {

// The values index the names table in PrintTo, so both must keep the same order.
enum class Removal { Destroy, Deactivate, Unsimulate, DestroyCollider };

struct EndCase {
    Removal removal;
    // True for a contact with a trigger floor, false for a solid one. It also selects which
    // callback names the test looks for.
    bool trigger;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    const char* names[] = {"destroyed", "deactivated", "unsimulated", "collider destroyed"};
    *os << names[static_cast<int>(c.removal)] << (c.trigger ? " trigger" : " collision");
}

class SideGoes : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SideGoes, MidContactGivesTheOtherSideOneExit) {
    const EndCase c = GetParam();
    Physics().SetGravity({0, -10});
    // A box resting on the floor (solid), or sunk into it (trigger).
    Node& floor = Make("Floor", {0, 0}, {Box({6, 1}, c.trigger)});
    // The solid floor's top is at 0.5, so a box of height 1 rests on it with its centre at 1. The
    // trigger case puts the box at the floor's own centre with gravity scale 0, so it neither
    // falls out nor is pushed away.
    Node& box = Make("Box", {0, c.trigger ? 0.0f : 1.0f},
                     {Rigidbody("Dynamic", {}, c.trigger ? 0.0f : 1.0f), Box({1, 1})}, "Crate");
    ContactLog& floorLog = Log(floor);
    ContactLog& boxLog = Log(box);
    Steps(20);
    const std::string kind = c.trigger ? "Trigger" : "Collision";
    // Exactly one enter after 20 steps: a resting contact must not end and begin again. Without an
    // enter the exit check below would mean nothing.
    ASSERT_EQ(floorLog.Count(kind + "Enter"), 1);

    switch (c.removal) {
        case Removal::Destroy: W().Destroy(box); break;
        case Removal::Deactivate: box.SetActive(false); break;
        case Removal::Unsimulate: box.GetComponent<physics::Rigidbody2D>()->SetSimulated(false); break;
        // Removes only the collider; the node and its body stay.
        case Removal::DestroyCollider: W().Destroy(*box.GetComponent<physics::BoxCollider2D>()); break;
    }
    // Counted after the removal, so a note made during the removal itself does not fail the check
    // below.
    const size_t boxNotes = boxLog.notes.size();
    Steps(10);
    EXPECT_EQ(floorLog.Count(kind + "Exit"), 1);
    // The exit must still carry the tag of the side that went, even when that node has been
    // destroyed.
    EXPECT_EQ(floorLog.Last(kind + "Exit")->tag, "Crate");
    EXPECT_EQ(floorLog.Story().back(), kind + "Exit:Box/Crate") << "nothing after the exit";
    // A destroyed box took its log with it (reading it would read freed
    // memory); a deactivated one keeps it.
    if (c.removal == Removal::Deactivate) {
        EXPECT_EQ(boxLog.notes.size(), boxNotes) << "a side that went hears nothing more";
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, SideGoes,
                         ::testing::Values(EndCase{Removal::Destroy, false}, EndCase{Removal::Destroy, true},
                                           EndCase{Removal::Deactivate, false}, EndCase{Removal::Deactivate, true},
                                           EndCase{Removal::Unsimulate, false}, EndCase{Removal::Unsimulate, true},
                                           EndCase{Removal::DestroyCollider, false}));

TEST_F(PhysicsTest, ReactivatedBodyBeginsAgain) {
    Node& zone = Make("Zone", {0, 0}, {Box({4, 4}, true)});
    Node& ball = Make("Ball", {0, 0}, {Rigidbody("Dynamic"), Circle(0.5f)});
    ContactLog& log = Log(zone);
    // The first step gives the enter and the second the stay. Story() writes repeated lines once,
    // so the number of stays is not checked.
    Steps(2);
    ball.SetActive(false);
    Steps(2);
    // The ball has not moved and overlaps the zone at once, but it must get a new enter before any
    // stay.
    ball.SetActive(true);
    Steps(2);
    EXPECT_EQ(log.Story(), (std::vector<std::string>{"TriggerEnter:Ball", "TriggerStay:Ball", "TriggerExit:Ball",
                                                     "TriggerEnter:Ball", "TriggerStay:Ball"}));
}

// Bricks and balls destroy themselves and each other inside callbacks.
TEST_F(PhysicsTest, DestroyingNodesInsideCallbacksIsSafe) {
    Physics().SetGravity({0, 0});
    for (int i = 0; i < 5; ++i) {
        Node& brick = Make("Brick", {static_cast<float>(i) - 2.0f, 2}, {Box({0.9f, 0.4f})});
        // Brick and ball each ask for the ball's destruction, in whichever order their callbacks
        // run. TryGet() gives null once the other node is gone, so it must be tested first.
        Log(brick).then = [this, &brick](const std::string& kind, const physics::Contact2D& c) {
            if (kind != "CollisionEnter") return;
            W().Destroy(brick);
            if (Node* other = c.node.TryGet()) W().Destroy(*other);
            W().Destroy(brick);  // twice is harmless
        };
    }
    for (int i = 0; i < 5; ++i) {
        // Each ball has its own brick above it. The brick's lower edge is at 1.8 and the radius is
        // 0.2, so they meet after 1.6 / 5 = 0.32 s, about step 16 of the 60.
        Node& ball = Make("Ball", {static_cast<float>(i) - 2.0f, 0}, {Rigidbody("Dynamic", {0, 5}), Circle(0.2f)});
        Log(ball).then = [this, &ball](const std::string&, const physics::Contact2D&) { W().Destroy(ball); };
    }
    Steps(60);
    EXPECT_EQ(W().Find("Brick"), nullptr);
    EXPECT_EQ(W().Find("Ball"), nullptr);
    EXPECT_EQ(Physics().BodyCount(), 0);
}

TEST_F(PhysicsTest, FailingCallbackIsLoggedWithBothNamesAndTheStepGoesOn) {
    Make("Wall-Right", {3, 0}, {Bouncy(Box({1, 10}))});
    Make("Wall-Left", {-3, 0}, {Bouncy(Box({1, 10}))});
    Node& ball = Make("Ball", {0, 0}, {Rigidbody("Dynamic", {10, 0}), Bouncy(Circle(0.25f))});
    // Throws on every enter, so later bounces also test that one failure does not switch the
    // callbacks off.
    struct Thrower : engine::Component, physics::ContactReceiver2D {
        void OnCollisionEnter2D(const physics::Contact2D&) override { throw std::runtime_error("brick table broken"); }
        bool WantsUpdate() const override { return false; }
    };
    ball.AddComponent<Thrower>();
    ContactLog& log = Log(ball);  // after the thrower on the same node
    engine::Log::SetEcho(false);
    Steps(60);
    engine::Log::SetEcho(true);
    EXPECT_TRUE(hw.Log().Contains("OnCollisionEnter2D of \"Ball\" with \"Wall-Right\": brick table broken"));
    EXPECT_TRUE(hw.Log().Contains("with \"Wall-Left\""));
    // The ball turns at x = 2.25 and -2.25. At 10 units/s it hits after 0.225 s and then every
    // 0.45 s, so the 1.2 s of this run hold three hits: right, left, right.
    EXPECT_GE(log.Count("CollisionEnter"), 3) << "the receiver after the failing one, and later bounces";
    // The speed is unchanged, so the exceptions did not disturb the bounces.
    EXPECT_NEAR(ball.GetComponent<physics::Rigidbody2D>()->Velocity().Length(), 10.0f, 1e-4f);
}

}  // namespace
}  // namespace kesh::test
