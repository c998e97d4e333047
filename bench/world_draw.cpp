// Whole-frame draw-list build of a brick-breaker-sized world: 300 sprites
// (240 bricks in a 12 x 20 grid, 30 balls, 30 falling props, all from one
// atlas texture) through the scene camera, under a small overlay canvas
// (the top bar). The goal is at most 0.1 ms per build.
#include "platform/core/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SceneDrawer.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/HeadlessWorld.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace {

using engine::render::SpriteRenderer;

// Holds the headless world and fills it once in the constructor; the benchmark then builds draw
// lists from it without changing it.
class BrickWorld {
public:
    explicit BrickWorld(bool withSprites) {
        engine::ui::RegisterComponents();
        engine::render::RegisterComponents();
        engine::World& world = hw.World();
        Node& camera = world.CreateRoot("Main Camera");
        camera.SetLocalPosition({0, 0, -10});
        camera.AddComponent<engine::render::Camera>();

        auto atlas = std::make_shared<engine::Texture>(256, 256);
        std::vector<std::shared_ptr<const engine::Sprite>> sprites;
        // Eight 60 x 30 sprites in cells of 64 x 32, four to a row: i = 5 gives column 1, row 1,
        // so its rect starts at (64, 32).
        for (int i = 0; i < 8; ++i) {
            auto s = std::make_shared<engine::Sprite>();
            s->texture = atlas;
            s->rect = {(i % 4) * 64, (i / 4) * 32, 60, 30};
            sprites.push_back(std::move(s));
        }
        engine::Node& game = world.CreateRoot("Game");
        // With no sprites, Add returns at once, while the camera, the three box nodes and the
        // canvas are still made. The two variants thus differ only in the sprite nodes.
        if (!withSprites) sprites.clear();
        engine::Node& bricks = game.AddChild("BrickBox");
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 12; ++x) {
                // The grid runs from (-3.3, 6.0) to (3.3, 0.3). Sprite (x + y) % 8 gives
                // neighbouring bricks different atlas rects.
                Add(bricks, sprites, static_cast<size_t>((x + y) % 8), {-3.3f + x * 0.6f, 6.0f - y * 0.3f, 0}, 0);
            }
        }
        engine::Node& balls = game.AddChild("BallBox");
        for (int i = 0; i < 30; ++i) Add(balls, sprites, 0, {-3.0f + i * 0.2f, -3.0f, 0}, 2);
        engine::Node& props = game.AddChild("PropBox");
        // Sorting order 1 lies between the bricks at 0 and the balls at 2. The props are also at z
        // = -1, nearer the camera at z = -10.
        for (int i = 0; i < 30; ++i) Add(props, sprites, 7, {-3.0f + i * 0.2f, -1.0f - i * 0.05f, -1}, 1);

        world.Instantiate(nlohmann::json::parse(R"({"name": "GameCanvas", "components": [
            {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [750, 1334]}],
            "children": [
              {"name": "top", "components": [{"type": "RectTransform", "size": [750, 120],
                 "anchoredPosition": [0, 607]}, {"type": "Image", "color": "#203040"}]},
              {"name": "pause", "components": [{"type": "RectTransform", "size": [80, 80],
                 "anchoredPosition": [320, 607]}, {"type": "Image", "color": "#ffffff"}]},
              {"name": "star1", "components": [{"type": "RectTransform", "size": [182, 20],
                 "anchoredPosition": [-200, 580]}, {"type": "Image", "color": "#ffcc00"}]}]})"),
                          nullptr);
        // Frames run here, outside any timing, so the world has been updated before the first
        // build.
        hw.Frames(2);
    }
    engine::World& World() { return hw.World(); }

private:
    using Node = engine::Node;
    static void Add(Node& parent, const std::vector<std::shared_ptr<const engine::Sprite>>& sprites, size_t which,
                    engine::Vec3 at, int order) {
        // The index below is unchecked: callers pass 0 to 7, which fits the eight sprites whenever
        // the list isn't empty.
        if (sprites.empty()) return;
        const auto& sprite = sprites[which];
        Node& n = parent.AddChild("s");
        n.SetLocalPosition(at);
        auto& r = n.AddComponent<SpriteRenderer>();
        r.SetSprite(sprite);
        r.SetSortingOrder(order);
    }

    kesh::test::HeadlessWorld hw;
};

// Argument 1: the 300 sprites; 0: the same frame without them (the top bar
// alone), so the difference is what the sprites cost.
void BuildWorldDrawList(benchmark::State& state) {
    BrickWorld world(state.range(0) != 0);
    engine::sdl::SceneDrawer drawer;
    engine::sdl::DrawList list;
    // One untimed build first, so that one-time setup in the drawer or the list doesn't count
    // towards the loop. Both objects are then reused by every iteration.
    drawer.Build(world.World(), list);
    for (auto _ : state) {
        // Each pass starts from an empty list, so the counters after the loop describe one build
        // and not a running total.
        list.Clear();
        drawer.Build(world.World(), list);
        benchmark::DoNotOptimize(list.Batches().data());
    }
    state.counters["batches"] = static_cast<double>(list.Batches().size());
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}
BENCHMARK(BuildWorldDrawList)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
