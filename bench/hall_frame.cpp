// One frame of the hall's lobby once it has filled in (the chapter map, the
// top bar and its countdown, the hidden menus), on the scripted game server
// the hall tests use. Back to back the frame runs with warm caches; paced
// at 60 frames a second, as the app runs it, each frame starts cold after a
// 16 ms sleep, which is the cost that matters. Goal: at most 0.17 ms of CPU
// a paced frame.

#include "tests/hall/HallFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

class Lobby : public hall_test::HallFixture {
public:
    Lobby() { OpenLobby(); }
    void Frame() { hw_.Frames(1); }
    int Nodes() {
        int count = 0;
        for (const engine::Node* root : hw_.World().Roots()) count += Count(*root);
        return count;
    }

private:
    void TestBody() override {}
    static int Count(const engine::Node& node) {
        int count = 1;
        for (size_t i = 0; i < node.ChildCount(); ++i) count += Count(*node.Child(i));
        return count;
    }
};

void BM_HallFrameBackToBack(benchmark::State& state) {
    Lobby lobby;
    for (auto _ : state) lobby.Frame();
    state.counters["nodes"] = lobby.Nodes();
}
BENCHMARK(BM_HallFrameBackToBack)->Unit(benchmark::kMicrosecond);

// The sleep between frames is left out of the figures: Time and CPU are one
// frame's own.
void BM_HallFramePaced(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kFrame = std::chrono::microseconds(16667);
    Lobby lobby;
    auto next = Clock::now();
    for (auto _ : state) {
        state.PauseTiming();
        next += kFrame;
        std::this_thread::sleep_until(next);
        state.ResumeTiming();
        lobby.Frame();
    }
    state.counters["nodes"] = lobby.Nodes();
}
BENCHMARK(BM_HallFramePaced)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
