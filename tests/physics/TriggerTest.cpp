// Trigger overlaps: begin, stay and end with the other's name and tag, for
// the body pairs the games use, and trigger flags switched mid-overlap.

#include "tests/physics/PhysicsTestKit.h"

namespace kesh::test {
namespace {

using Story = std::vector<std::string>;

struct PairCase {
    const char* why;
    Json stillBody;  // null: a collider without a body (static)
    bool stillTrigger;
    Json moverBody;
    bool moverTrigger;
    bool moveByTransform;  // else by velocity
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.why; }

class TriggerPair : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPair, ReportsBeginStayEndToBothSidesWithTheOthersTag) {
    const PairCase c = GetParam();
    std::vector<Json> still = {Box({1, 1}, c.stillTrigger)};
    if (!c.stillBody.is_null()) still.insert(still.begin(), c.stillBody);
    Node& a = Make("Still", {0, 0}, still, "EmptyBox");
    Node& b = Make("Mover", {-3, 0}, {c.moverBody, Box({1, 1}, c.moverTrigger)}, "Card");
    ContactLog& logA = Log(a);
    ContactLog& logB = Log(b);
    // Across the still one from x = -3 to x = 3 at 3 units/s.
    for (int step = 0; step < 100; ++step) {
        if (c.moveByTransform) b.SetLocalPosition({-3.0f + 0.06f * static_cast<float>(step + 1), 0, 0});
        Steps(1);
    }
    EXPECT_EQ(logA.Story(), (Story{"TriggerEnter:Mover/Card", "TriggerStay:Mover/Card", "TriggerExit:Mover/Card"}));
    EXPECT_EQ(logB.Story(),
              (Story{"TriggerEnter:Still/EmptyBox", "TriggerStay:Still/EmptyBox", "TriggerExit:Still/EmptyBox"}));
    // Overlap while |x| < 1 (plus Box2D's skin): about 2 units at 0.06 a step.
    EXPECT_GE(logA.Count("TriggerStay"), 30);
    EXPECT_LE(logA.Count("TriggerStay"), 36);
    EXPECT_EQ(logA.Count("TriggerStay"), logB.Count("TriggerStay"));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerPair,
    ::testing::Values(
        PairCase{"two kinematic triggers moved by transform", Rigidbody("Kinematic"), true, Rigidbody("Kinematic"),
                 true, true},
        PairCase{"kinematic trigger and kinematic solid moved by transform", Rigidbody("Kinematic"), false,
                 Rigidbody("Kinematic"), true, true},
        PairCase{"static trigger and a dynamic body", nullptr, true, Rigidbody("Dynamic", {3, 0}), false, false},
        PairCase{"static body and a dynamic trigger", Rigidbody("Static"), false, Rigidbody("Dynamic", {3, 0}), true,
                 false},
        PairCase{"kinematic trigger and a dynamic body", Rigidbody("Kinematic"), true, Rigidbody("Dynamic", {3, 0}),
                 false, false}));

// Two solid kinematic bodies never meet, and neither do solid pairs on
// layers that ignore each other.
TEST_F(PhysicsTest, SolidKinematicPairsAndIgnoredLayersStayApart) {
    Node& a = Make("A", {0, 0}, {Rigidbody("Kinematic"), Box({1, 1})});
    Node& b = Make("B", {0.5f, 0}, {Rigidbody("Kinematic"), Box({1, 1})});
    Physics().IgnoreLayerCollision(8, 8);
    const auto ball = [&](const char* name, float x, float vx, int layer) -> Node& {
        Json tree = {{"name", name},
                     {"position", {x, 3, 0}},
                     {"layer", layer},
                     {"components", {Rigidbody("Dynamic", {vx, 0}), Circle(0.25f)}}};
        return W().Instantiate(tree, nullptr);
    };
    Node& left = ball("Ball", -2, 2, 8);
    Node& right = ball("Ball", 2, -2, 8);
    Node& other = ball("Other", 0, 0, 0);
    other.SetLocalPosition({0, 6, 0});
    Node& striker = ball("Striker", 0, 0, 8);
    striker.SetLocalPosition({-2, 6, 0});
    striker.GetComponent<physics::Rigidbody2D>()->SetVelocity({2, 0});
    ContactLog& logA = Log(a);
    ContactLog& logLeft = Log(left);
    ContactLog& logOther = Log(other);
    Log(b);
    Steps(100);
    EXPECT_TRUE(logA.notes.empty());
    EXPECT_TRUE(logLeft.notes.empty()) << "balls on an ignoring layer passed through each other";
    EXPECT_GT(left.Position().x, 1.0f);
    EXPECT_LT(right.Position().x, -1.0f);
    EXPECT_EQ(logOther.Story(), (Story{"CollisionEnter:Striker"})) << "layers 0 and 8 meet";
    (void)striker;
}

// Tile-stack cards: kinematic trigger boxes moved by their nodes, under a
// parent in reference pixels. A card under two higher cards keeps its stays
// from the one that remains when the other leaves, and the leaving one ends.
TEST_F(PhysicsTest, CardUnderTwoCardsSeesOneLeaveAndTheOtherStay) {
    Node& board = W().CreateRoot("Board");
    const auto card = [&](const char* name, Vec2 pos) {
        return &Make(name, pos, {Rigidbody("Kinematic"), Box({90, 110}, true)}, "EmptyBox", &board);
    };
    Node* low = card("Low", {0, 0});
    Node* left = card("HighLeft", {-40, 30});
    card("HighRight", {40, 30});
    ContactLog& log = Log(*low);
    Steps(3);
    EXPECT_EQ(log.Count("TriggerEnter"), 2);
    // The left one is taken into the bar, far below.
    left->SetLocalPosition({-300, -600, 0});
    log.notes.clear();
    Steps(3);
    EXPECT_EQ(log.Story(), (Story{"TriggerExit:HighLeft/EmptyBox", "TriggerStay:HighRight/EmptyBox"}));
    // Woken, the low card hears about the remaining overlap again at once.
    log.notes.clear();
    low->GetComponent<physics::Rigidbody2D>()->WakeUp();
    Steps(1);
    EXPECT_EQ(log.Story(), (Story{"TriggerStay:HighRight/EmptyBox"}));
    // The board slides (a tween moves the parent): the bodies follow, the
    // overlap stays.
    log.notes.clear();
    board.SetLocalPosition({0, 60, 0});
    Steps(2);
    EXPECT_EQ(low->GetComponent<physics::Rigidbody2D>()->Position().y, 60.0f);
    EXPECT_EQ(log.Story(), (Story{"TriggerStay:HighRight/EmptyBox"}));
}

// A trigger switched mid-overlap ends the old kind of contact at once and
// begins the new one at the next step.
struct SwitchCase {
    bool startAsTrigger;
    Story expected;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << (c.startAsTrigger ? "trigger to solid" : "solid to trigger"); }

class TriggerSwitch : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TriggerSwitch, GivesTheExitOfOneKindAndTheEnterOfTheOther) {
    const SwitchCase c = GetParam();
    Physics().SetGravity({0, -10});
    Node& brick = Make("Brick", {0, 0}, {Box({4, 1}, c.startAsTrigger)});
    // A box resting on (or sunk into) the brick keeps the contact going.
    Node& ball = Make("Ball", {0, c.startAsTrigger ? 0.0f : 1.0f}, {Rigidbody("Dynamic", {}, c.startAsTrigger ? 0.0f : 1.0f), Box({1, 1})});
    ContactLog& log = Log(ball);
    Steps(30);
    brick.GetComponent<physics::BoxCollider2D>()->SetTrigger(!c.startAsTrigger);
    Steps(3);
    EXPECT_EQ(log.Story(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerSwitch,
    ::testing::Values(SwitchCase{true, {"TriggerEnter:Brick", "TriggerStay:Brick", "TriggerExit:Brick", "CollisionEnter:Brick"}},
                      SwitchCase{false, {"CollisionEnter:Brick", "CollisionExit:Brick", "TriggerEnter:Brick", "TriggerStay:Brick"}}));

// A static trigger moved onto a body that has fallen asleep still sees it.
TEST_F(PhysicsTest, MovedStaticTriggerSeesASleepingBody) {
    Node& zone = Make("Wall-Bottom", {0, 5}, {Box({2, 2}, true)});
    Node& ball = Make("Ball", {0, 0}, {Rigidbody("Dynamic"), Circle(0.3f)});
    ContactLog& log = Log(zone);
    Steps(60);
    ASSERT_FALSE(ball.GetComponent<physics::Rigidbody2D>()->IsAwake());
    zone.SetLocalPosition({0, 0, 0});
    Steps(2);
    EXPECT_EQ(log.Story(), (Story{"TriggerEnter:Ball", "TriggerStay:Ball"}));
}

// A collider follows its node's scale (the racket grows).
TEST_F(PhysicsTest, ScaledNodeScalesItsCollider) {
    Node& racket = Make("Racket", {0, 0}, {Rigidbody("Kinematic"), Box({1, 0.2f}, true)});
    Node& ball = Make("Ball", {1.2f, 2}, {Rigidbody("Dynamic", {0, -4}), Circle(0.1f)});
    ContactLog& log = Log(racket);
    Steps(5);
    racket.SetLocalScale({3, 1, 1});
    Steps(40);
    EXPECT_EQ(log.Count("TriggerEnter"), 1) << "the ball at x 1.2 meets a racket 3 units long";
    (void)ball;
}

}  // namespace
}  // namespace kesh::test
