// Frame cost of drawing the gallery scene (two atlases of sprites, CJK and
// Latin text, every widget) offscreen at 750 x 1334 with the software
// renderer, and of building its draw list alone (the part every renderer
// pays). Run from the repository root; KESH_BUILD_DIR names the build folder
// when it is not ./build.
#include "platform/assets/Resources.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/anim/AnimComponents.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/HeadlessWorld.h"

#include <benchmark/benchmark.h>

namespace {

class Gallery {
public:
    Gallery() {
        engine::ui::RegisterComponents();
        engine::anim::RegisterComponents();
        engine::RegisterSceneResource(hw.World(), "Gallery", "Scenes/Gallery");
        hw.World().LoadScene("Gallery");
        hw.Frames(2);
    }
    engine::World& World() { return hw.World(); }

private:
    kesh::test::HeadlessWorld hw;
};

void RenderGalleryOffscreen(benchmark::State& state) {
    Gallery gallery;
    engine::sdl::OffscreenTarget target(750, 1334);
    if (!target.Ok()) {
        state.SkipWithError(target.Error().c_str());
        return;
    }
    engine::sdl::FrameStats stats = target.Render(gallery.World());  // uploads textures once
    for (auto _ : state) stats = target.Render(gallery.World());
    state.counters["batches"] = static_cast<double>(stats.batches);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(RenderGalleryOffscreen)->Unit(benchmark::kMillisecond);

void BuildGalleryDrawList(benchmark::State& state) {
    Gallery gallery;
    engine::sdl::SceneDrawer drawer;
    engine::sdl::DrawList list;
    drawer.Build(gallery.World(), list);
    for (auto _ : state) {
        list.Clear();
        drawer.Build(gallery.World(), list);
        benchmark::DoNotOptimize(list.Batches().data());
    }
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}
BENCHMARK(BuildGalleryDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
