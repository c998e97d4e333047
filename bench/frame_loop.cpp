// One frame of a scene with 2,000 nodes, each carrying a trivial component.
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
public:
    void Update(float dt) override { angle += dt; }
    float angle = 0.0f;
};

void FrameOf2000Nodes(benchmark::State& state) {
    engine::World world;
    engine::Node& root = world.CreateRoot("root");
    for (int i = 0; i < 2000; ++i) {
        // Every tenth node hangs from the root and takes the next nine as children: n0 holds n1 to
        // n9, then n10 starts a new group. At i = 0 the root branch runs, so Child never meets an
        // empty root.
        engine::Node& parent = i % 10 == 0 ? root : *root.Child(root.ChildCount() - 1);
        parent.AddChild("n" + std::to_string(i)).AddComponent<Spinner>();
    }
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FrameOf2000Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
