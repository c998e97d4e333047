// 1,000 tweens running at once: the cost of one frame of the tween manager,
// and of a whole world frame with them (goal: under 0.2 ms per frame).
#include "platform/anim/Tween.h"
#include "platform/anim/TweenManager.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace anim = engine::anim;

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// A mix like a busy screen's: moves, scales, fades of values, paths and
// sequences, all looping so that none ends during the run.
void StartTweens(engine::World& world) {
    engine::Node& root = world.CreateRoot("root");
    for (int i = 0; i < kTweens; ++i) {
        engine::Node& n = root.AddChild("n" + std::to_string(i));
        const float f = static_cast<float>(i);
        switch (i % 5) {
            case 0: anim::Tween::LocalMove(n, {f, 100, 0}, 1.0f).SetLoops(-1, anim::LoopType::Yoyo); break;
            case 1: anim::Tween::Scale(n, 1.1f, 0.7f).SetEase(anim::Ease::OutBack).SetLoops(-1); break;
            case 2:
                anim::Tween::Value(0, 1, 0.5f,
                                   [node = engine::Ref<engine::Node>(&n)](float v) {
                                       if (engine::Node* target = node.TryGet()) target->SetLocalRotation(v);
                                   })
                    .SetLoops(-1, anim::LoopType::Yoyo);
                break;
            case 3:
                anim::Tween::Path(n, {{f, 50, 0}, {f + 50, 80, 0}, {f, 120, 0}}, 0.8f, 10, anim::Space::Local)
                    .SetLoops(-1, anim::LoopType::Yoyo);
                break;
            case 4:
                anim::Sequence::Create(world)
                    .Append(anim::Tween::Scale(n, 1.1f, 0.2f).SetEase(anim::Ease::Linear))
                    .Append(anim::Tween::Scale(n, 1.0f, 0.1f).SetEase(anim::Ease::Linear))
                    .AppendInterval(0.2f)
                    .SetLoops(-1);
                break;
        }
    }
    world.Frame(kFrame);
}

void TweenManagerFrame(benchmark::State& state) {
    engine::World world;
    StartTweens(world);
    anim::TweenManager& manager = anim::TweenManager::Of(world);
    for (auto _ : state) manager.Update(kFrame, kFrame);
    state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
}
BENCHMARK(TweenManagerFrame)->Unit(benchmark::kMicrosecond);

void WorldFrameWithTweens(benchmark::State& state) {
    engine::World world;
    StartTweens(world);
    for (auto _ : state) world.Frame(kFrame);
    state.counters["tweens"] = static_cast<double>(anim::TweenManager::Of(world).ActiveCount());
}
BENCHMARK(WorldFrameWithTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
