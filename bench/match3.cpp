// Match-3 hot paths on a full 8x8 board: the possible-move search (run each
// time the board comes to rest; goal at most 5 us, measured on a board with
// no move, where the search tries every pair) and one frame holding one fixed step of the board
// while a cascade is in flight (half the board falling in from the spawn row;
// goal at most 50 us), and that frame with the effects a cascade plays
// (the match-3 frame's goal: at most 170 us).
#include "match3/Eliminate_EffectMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/eliminate_boardDemo.h"
#include "match3/eliminate_menu.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "tests/support/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kN = Eliminate_GameData::MaxRow;
const char* const kNoMove[kN] = {"BGOPRBGO", "GOPRBGOP", "OPRBGOPR", "PRBGOPRB",
                                 "RBGOPRBG", "BGOPRBGO", "GOPRBGOP", "OPRBGOPR"};  // row 0 first

int Colour(char c) {
    switch (c) {
    case 'B': return 2001;
    case 'G': return 2002;
    case 'O': return 2003;
    case 'P': return 2004;
    default: return 2005;
    }
}

class Board {
public:
    // The upper `emptyRows` rows start empty: their blocks fall in from above.
    explicit Board(int emptyRows) {
        engine::Node& canvas = hw.World().CreateRoot("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        canvas.AddComponent<engine::ui::CanvasScaler>();
        Eliminate_Grid map{}, blocks{}, terrain{};
        for (int r = 0; r < kN; ++r) {
            for (int c = 0; c < kN; ++c) {
                map[r][c] = 1;
                blocks[r][c] = r >= kN - emptyRows ? 0 : Colour(kNoMove[r][c]);
            }
        }
        menu = &eliminate_boardDemo::BuildBoard(canvas, map, blocks, terrain);
        menu->MenuMgr->numberOfSteps = 20;
        menu->MenuMgr->targetList = {{2010, 5}};
        menu->isPause = false;
    }

    kesh::test::HeadlessWorld hw;
    engine::Ref<eliminate_menu> menu;
};

void BM_PossibleMoveSearchOnAFullBoard(benchmark::State& state) {
    Board board(0);
    for (auto _ : state) benchmark::DoNotOptimize(board.menu->JudgeMgr->inspectBlock());
}
BENCHMARK(BM_PossibleMoveSearchOnAFullBoard);

void BM_FixedStepWithACascadeInFlight(benchmark::State& state) {
    auto board = std::make_unique<Board>(4);
    const float step = board->hw.World().GetClock().fixedDeltaTime;
    for (auto _ : state) {
        if (board->menu->EliminateMgr->getUseReset() || board->menu->isPause) {
            state.PauseTiming();
            board.reset();  // one world at a time: a world resets the process state as it goes
            board = std::make_unique<Board>(4);  // the cascade has landed: start a new one
            state.ResumeTiming();
        }
        board->hw.World().Frame(step);  // one fixed step, with the tweens and animators of its frame
    }
}
BENCHMARK(BM_FixedStepWithACascadeInFlight);

// The same frames with the board's effects going as a cascade plays them:
// every half second a run of five bursts, a row blast, a glow and three
// flights, so pooled particles, clips, shakes and flights are all in flight.
void BM_FrameWithACascadeAndEffects(benchmark::State& state) {
    auto board = std::make_unique<Board>(4);
    const float step = board->hw.World().GetClock().fixedDeltaTime;
    int frame = 0;
    for (auto _ : state) {
        if (board->menu->EliminateMgr->getUseReset() || board->menu->isPause) {
            state.PauseTiming();
            board.reset();
            board = std::make_unique<Board>(4);
            state.ResumeTiming();
        }
        if (frame++ % 25 == 0) {
            Eliminate_EffectMgr& fx = *board->menu->EffectMgr;
            const int row = frame / 25 % kN;
            for (int c = 0; c < 5; ++c) fx.playEliminateEffect(board->menu->getWorldPos(row, c), 2001 + c);
            fx.playH(board->menu->getWorldPos(row, 2));
            fx.playGlowball(board->menu->getWorldPos(row, 6));
            for (int c = 0; c < 3; ++c) fx.flyTarget(board->menu->getWorldPos(0, 0), board->menu->getWorldPos(7, c), nullptr);
        }
        board->hw.World().Frame(step);
    }
}
BENCHMARK(BM_FrameWithACascadeAndEffects);

}  // namespace

BENCHMARK_MAIN();
