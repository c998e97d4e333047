// Tile-stack covering on a 150-card board of kinematic trigger cards on four
// layers. A free top card is taken (off the board, as into the bar): the
// cards it lay on are judged again at once. Goal: that recompute at most
// 0.1 ms. Beside it, the take followed by the physics step that ends its
// overlaps, a step with nothing taken (every overlap reported as a stay),
// and the covering of the whole board from positions alone.
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tiles/SheepSolver.h"
#include "tiles/sheep/Card.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace physics = engine::physics;
using engine::Node;

namespace {

// Simulated seconds per physics step, so 50 steps make one second.
constexpr float kStep = 0.02f;
constexpr int kCards = 150;

// Builds the cards as nodes of the given world. The pointers in `cards` don't own anything, so a
// Board must not be used after its world is gone.
struct Board {
    explicit Board(engine::World& world) {
        Node& board = world.CreateRoot("Board");
        // Even layers are 7 x 7 and odd ones 6 x 6, and the card limit cuts the last one short: 49
        // + 36 + 49 = 134, so the fourth layer gets only 16 cards.
        for (int layer = 0; static_cast<int>(cards.size()) < kCards; ++layer) {
            const int odd = layer % 2, side = 7 - odd;
            for (int i = 0; i < side * side && static_cast<int>(cards.size()) < kCards; ++i) {
                // Odd layers are shifted by half a card both ways, so each of their cards is
                // centred where four cards of the layer below meet.
                const float x = -264.0f + (static_cast<float>(i % side) + 0.5f * odd) * Sheep::kCardWidth;
                const float y = 300.0f - (static_cast<float>(i / side) + 0.5f * odd) * Sheep::kCardHeight;
                Node& node = board.AddChild("card_" + std::to_string(cards.size()));
                node.SetTag(Card::kTag);
                node.SetLocalPosition({x, y, 0});
                node.AddComponent<physics::Rigidbody2D>().SetType(physics::BodyType::Kinematic);
                auto& box = node.AddComponent<physics::BoxCollider2D>();
                box.SetSize({Sheep::kColliderWidth, Sheep::kColliderHeight});
                box.SetTrigger(true);
                Card& card = node.AddComponent<Card>();
                card.H = layer;
                // Pushed from the bottom layer up, which is why the benchmarks can use
                // `cards.back()` as a card with nothing above it. Changing the build order would
                // break that.
                cards.push_back(&card);
            }
        }
    }

    int Covered() const {
        int n = 0;
        for (const Card* c : cards) n += c->IsCovered();
        return n;
    }

    std::vector<Card*> cards;
};

// Runs three steps so that the physics world has processed the cards' current positions before
// coverings are read or timing starts.
void Settle(physics::PhysicsWorld2D& physics) {
    for (int i = 0; i < 3; ++i) physics.Step(kStep);
}

void CoveringAfterATake(benchmark::State& state) {
    physics::RegisterComponents();
    engine::World world;
    Board board(world);
    physics::PhysicsWorld2D& physics = physics::PhysicsWorld2D::Of(world);
    physics.SetGravity({0, 0});
    Settle(physics);
    const int coveredBefore = board.Covered();
    // Card 149 is i = 15 on layer 3, whose side is 6: column 3, row 2.
    Card& top = *board.cards.back();
    Node& node = top.GetNode();
    const engine::Vec3 home = node.LocalPosition();
    int freed = 0;
    for (auto _ : state) {
        // Only the take and the move are timed. No physics step runs here, so the cost of ending
        // overlaps stays out of this figure.
        top.Take();
        node.SetLocalPosition({750.0f, -520.0f, 0});
        state.PauseTiming();
        // Counted before the next physics step, so it shows what the take alone uncovered.
        freed = coveredBefore - board.Covered();
        // Layer, position and overlaps are all restored while the clock is paused, so every
        // iteration takes the same card from the same board.
        top.ReturnToBoard(top.H);
        node.SetLocalPosition(home);
        Settle(physics);
        state.ResumeTiming();
    }
    state.counters["cards"] = kCards;
    state.counters["covered"] = coveredBefore;
    state.counters["freed"] = freed;
}
// The count is fixed because each iteration also runs three untimed physics steps; a count chosen
// from the short timed part alone could make the run very long.
BENCHMARK(CoveringAfterATake)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void TakeAndNextPhysicsStep(benchmark::State& state) {
    physics::RegisterComponents();
    engine::World world;
    Board board(world);
    physics::PhysicsWorld2D& physics = physics::PhysicsWorld2D::Of(world);
    physics.SetGravity({0, 0});
    Settle(physics);
    Card& top = *board.cards.back();
    Node& node = top.GetNode();
    const engine::Vec3 home = node.LocalPosition();
    for (auto _ : state) {
        top.Take();
        node.SetLocalPosition({750.0f, -520.0f, 0});
        // Inside the timed part, unlike in CoveringAfterATake, so the difference between the two
        // results is roughly the cost of this step.
        physics.Step(kStep);
        state.PauseTiming();
        top.ReturnToBoard(top.H);
        node.SetLocalPosition(home);
        Settle(physics);
        state.ResumeTiming();
    }
}
BENCHMARK(TakeAndNextPhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(500);

void StepWithNothingTaken(benchmark::State& state) {
    physics::RegisterComponents();
    engine::World world;
    Board board(world);
    physics::PhysicsWorld2D& physics = physics::PhysicsWorld2D::Of(world);
    physics.SetGravity({0, 0});
    Settle(physics);
    for (auto _ : state) physics.Step(kStep);
    // Read after the loop, so it also shows whether the covering held through the repeated steps.
    state.counters["covered"] = board.Covered();
}
BENCHMARK(StepWithNothingTaken)->Unit(benchmark::kMicrosecond);

// The same covering from positions alone (what the level search uses).
void CoverersFromPositions(benchmark::State& state) {
    // Repeats the grid of Board as plain rows, with no world or physics. The two loops must change
    // together, or the results no longer describe the same board.
    std::vector<Sheep::CardRow> rows;
    for (int layer = 0; static_cast<int>(rows.size()) < kCards; ++layer) {
        const int odd = layer % 2, side = 7 - odd;
        for (int i = 0; i < side * side && static_cast<int>(rows.size()) < kCards; ++i) {
            rows.push_back({0, 0, layer, -264.0f + (static_cast<float>(i % side) + 0.5f * odd) * Sheep::kCardWidth,
                            300.0f - (static_cast<float>(i / side) + 0.5f * odd) * Sheep::kCardHeight, 0});
        }
    }
    // The result is otherwise unused; DoNotOptimize keeps the compiler from dropping the call.
    for (auto _ : state) benchmark::DoNotOptimize(Sheep::Coverers(rows));
}
BENCHMARK(CoverersFromPositions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
