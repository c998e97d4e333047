// Match-3 level start and save, as the game does them: building the board
// from its packaged level file (read, decipher, parse, check, lay out cells,
// blocks and terrain; goal at most 1 ms) and writing the save of a board at
// rest (snapshot, JSON, encipher, atomic write; goal at most 1 ms).
#include "foundation/DESEncrypt.h"
#include "foundation/Hall_DataMgr.h"
#include "match3/Eliminate_LevelMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/eliminate_menu.h"
#include "platform/core/World.h"
#include "platform/services/Files.h"
#include "platform/services/Settings.h"
#include "platform/ui/Canvas.h"
#include "tests/support/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLevel = 35;  // a full board with terrain and target blocks

struct Scene {
    Scene() {
        canvas = &hw.World().CreateRoot("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        Hall_DataMgr::UserID = "1000001";
    }
    kesh::test::HeadlessWorld hw;
    engine::Node* canvas = nullptr;
};

void BM_BuildBoardFromLevelFile(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        eliminate_menu* menu = Eliminate_LevelMgr::StartLevel(*scene.canvas, kLevel);
        if (!menu) {
            state.SkipWithError("level refused");
            return;
        }
        state.PauseTiming();
        scene.hw.World().Destroy(menu->GetNode());
        scene.hw.Frames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBoardFromLevelFile)->Unit(benchmark::kMicrosecond);

void BM_WriteSave(benchmark::State& state) {
    Scene scene;
    eliminate_menu* menu = Eliminate_LevelMgr::StartLevel(*scene.canvas, kLevel);
    if (!menu) {
        state.SkipWithError("level refused");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(menu->SaveMgr->SaveByJson());
    engine::Files::FlushWrites();
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMicrosecond);

// The same until it is on disk (what the background writer pays per save).
void BM_WriteSaveDurable(benchmark::State& state) {
    Scene scene;
    eliminate_menu* menu = Eliminate_LevelMgr::StartLevel(*scene.canvas, kLevel);
    if (!menu) {
        state.SkipWithError("level refused");
        return;
    }
    for (auto _ : state) {
        menu->SaveMgr->SaveByJson();
        benchmark::DoNotOptimize(engine::Files::FlushWrites());
    }
}
BENCHMARK(BM_WriteSaveDurable)->Unit(benchmark::kMicrosecond);

// The save without the file system: snapshot, JSON and cipher text.
void BM_PrepareSave(benchmark::State& state) {
    Scene scene;
    eliminate_menu* menu = Eliminate_LevelMgr::StartLevel(*scene.canvas, kLevel);
    if (!menu) {
        state.SkipWithError("level refused");
        return;
    }
    const std::string key = engine::Settings::String("/match3/cipher_key");
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SaveMgr::DESEncrypt::Encrypt(Eliminate_Save::WriteSave(menu->SaveMgr->createSave()), key));
    }
}
BENCHMARK(BM_PrepareSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
