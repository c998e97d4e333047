// The whole frame of the match-3 scene "Eliminate" in steady play: the
// scene root with its board, menus and effects, a level played move after
// move by the script bot (swipes through the event system, then the swap,
// the clears, the fall and refill and the cascades with their effects), on a
// fake game server. Only World::Frame is timed; the bot's choice and a new
// level once one ends are not. Back to back the frame runs with warm caches;
// paced at 60 frames a second, as the app runs, each frame starts cold after
// a 16 ms sleep. Goal: at most 0.17 ms a frame. Each rest of the board also
// takes the save's snapshot (its atomic, synced write runs on the background
// writer, off the frame); the counters give the median and the 99th
// percentile frame (in us) beside the mean.

#include "app/Match3Bot.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/Match3Components.h"
#include "match3/eliminate_game.h"
#include "match3/eliminate_menu.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "tests/support/FakeHttpTransport.h"
#include "tests/support/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kHallLevel = 17;  // chapter 2, level 7: a shaped board without a tutorial

class Level {
public:
    Level() {
        engine::Settings::Set("/server/release_url", "https://game.example.com");
        Quon::Kesh::Net::UseTransport(std::make_unique<engine::FakeHttpTransport>());
        engine::World& world = hw_.World();
        RegisterMatch3Components();  // as the app does: the templates' own components
        eliminate_game::Register(world);
        world.RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("HallCanvas"); });
        Hall_DataMgr::UserID = "1000001";
        LevelDataMgr::StartLoadLevel();
        Start();
    }

    // One frame of play; the bot's gesture goes in before the timed frame.
    double Frame() {
        engine::World& world = hw_.World();
        if (step_ < gesture_.size()) {
            for (const auto& e : gesture_[step_]) world.GetInput().Pointer(e.action, e.at);
            ++step_;
        } else if (Over()) {
            Start();
        } else if (bot_.Ready(world)) {
            if (auto g = bot_.Next(world, kesh::app::Match3Bot::Goal::Win)) {
                gesture_ = std::move(*g);
                step_ = 0;
            }
        }
        const auto t0 = Clock::now();
        world.Frame(kesh::test::HeadlessWorld::kFrame);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        const eliminate_menu* board = world.FindComponent<eliminate_menu>();
        moving_ += board && !board->EliminateMgr->getUseReset();
        ++frames_;
        times_.push_back(seconds);
        return seconds;
    }
    void Report(benchmark::State& state) {
        state.counters["moving"] = frames_ ? static_cast<double>(moving_) / frames_ : 0.0;
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        state.counters["median_us"] = times_[times_.size() / 2] * 1e6;
        state.counters["p99_us"] = times_[times_.size() * 99 / 100] * 1e6;
    }

private:
    void Start() {
        LevelDataMgr::SetCurLevel(kHallLevel);
        engine::Prefs::SetInt(Eliminate_SaveMgr::FlagKey(), 0);
        hw_.World().LoadScene("Eliminate");
        hw_.Frames(3);
        gesture_.clear();
        step_ = 0;
    }
    bool Over() {
        engine::Node* end = engine::Find("TopCanvas/endMenu");
        return end && end->ActiveSelf();
    }

    kesh::test::HeadlessWorld hw_;
    kesh::app::Match3Bot bot_;
    kesh::app::Match3Bot::Gesture gesture_;
    size_t step_ = 0;
    long moving_ = 0;
    long frames_ = 0;
    std::vector<double> times_;
};

void BM_Match3SceneFrameBackToBack(benchmark::State& state) {
    Level level;
    for (auto _ : state) state.SetIterationTime(level.Frame());
    level.Report(state);
}
BENCHMARK(BM_Match3SceneFrameBackToBack)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_Match3SceneFramePaced(benchmark::State& state) {
    constexpr auto kFrame = std::chrono::microseconds(16667);
    Level level;
    auto next = Clock::now();
    for (auto _ : state) {
        next += kFrame;
        std::this_thread::sleep_until(next);
        state.SetIterationTime(level.Frame());
    }
    level.Report(state);
}
BENCHMARK(BM_Match3SceneFramePaced)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
