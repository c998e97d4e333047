// Link-up path judging: one pair on a full board and the dead-board check
// (is any pair linkable), each beside a plain breadth-first search over the
// same boards. Goals: a pair at most 2 us, the dead-board check at most 50 us.

#include "tiles/LinkJudge.h"

#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <random>
#include <vector>

using namespace Linkup;

namespace {

// A full 6 x 8 board where no pair links (no equal neighbours, every edge's
// kinds distinct): the dead-board check must try every pair of each kind.
std::vector<TileSpot> DeadFullBoard() {
    std::vector<TileSpot> tiles;
    for (int y = 1; y <= kRows; ++y) {
        for (int x = 1; x <= kColumns; ++x) tiles.push_back({x, y, 0, (x + 3 * y) % 10 + 1});
    }
    return tiles;
}

// A full board of random kinds with half its cells emptied: long walks.
std::vector<TileSpot> HalfBoard(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<TileSpot> tiles;
    for (int y = 1; y <= kRows; ++y) {
        for (int x = 1; x <= kColumns; ++x) {
            if (rng() % 2) tiles.push_back({x, y, 0, static_cast<int>(rng() % 10) + 1});
        }
    }
    return tiles;
}

std::vector<std::pair<Cell, Cell>> SameKindPairs(const std::vector<TileSpot>& tiles) {
    std::vector<std::pair<Cell, Cell>> pairs;
    for (size_t i = 0; i < tiles.size(); ++i) {
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            if (tiles[i].kind == tiles[j].kind) pairs.push_back({{tiles[i].x, tiles[i].y}, {tiles[j].x, tiles[j].y}});
        }
    }
    return pairs;
}

// Plain breadth-first search over (cell, heading) with the turns taken; a
// path may turn at most twice and crosses only empty cells.
bool BfsLink(const OccupancyGrid& grid, Cell a, Cell b) {
    if (a == b) return false;
    constexpr int dx[4] = {1, -1, 0, 0};
    constexpr int dy[4] = {0, 0, 1, -1};
    std::array<std::array<std::array<int, 4>, kGridHeight>, kGridWidth> best{};
    for (auto& column : best) {
        for (auto& cell : column) cell.fill(3);
    }
    struct State {
        int x, y, dir, turns;
    };
    std::deque<State> open;
    for (int d = 0; d < 4; ++d) open.push_back({a.x, a.y, d, 0});
    while (!open.empty()) {
        const State s = open.front();
        open.pop_front();
        const int nx = s.x + dx[s.dir], ny = s.y + dy[s.dir];
        if (nx < 0 || nx >= kGridWidth || ny < 0 || ny >= kGridHeight) continue;
        if (nx == b.x && ny == b.y) return true;
        if (!grid.IsEmpty(nx, ny)) continue;
        for (int d = 0; d < 4; ++d) {
            const int turns = s.turns + (d != s.dir);
            if (turns > 2 || turns >= best[nx][ny][d]) continue;
            best[nx][ny][d] = turns;
            if (d == s.dir) open.push_front({nx, ny, d, turns});
            else open.push_back({nx, ny, d, turns});
        }
    }
    return false;
}

bool BfsAnyPair(const OccupancyGrid& grid, const std::vector<TileSpot>& tiles) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!IsTopTile(tiles, i)) continue;
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            if (tiles[j].kind != tiles[i].kind || !IsTopTile(tiles, j)) continue;
            if (BfsLink(grid, {tiles[i].x, tiles[i].y}, {tiles[j].x, tiles[j].y})) return true;
        }
    }
    return false;
}

template <typename Judge>
void PairBench(benchmark::State& state, const std::vector<TileSpot>& tiles, Judge judge) {
    const OccupancyGrid grid = GridOf(tiles);
    const auto pairs = SameKindPairs(tiles);
    size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(judge(grid, a, b));
    }
}

void BM_PairJudge_FullBoard(benchmark::State& s) {
    PairBench(s, DeadFullBoard(), [](const OccupancyGrid& g, Cell a, Cell b) { return FindLink(g, a, b).has_value(); });
}
void BM_PairBfs_FullBoard(benchmark::State& s) { PairBench(s, DeadFullBoard(), BfsLink); }
void BM_PairJudge_HalfBoard(benchmark::State& s) {
    PairBench(s, HalfBoard(7), [](const OccupancyGrid& g, Cell a, Cell b) { return FindLink(g, a, b).has_value(); });
}
void BM_PairBfs_HalfBoard(benchmark::State& s) { PairBench(s, HalfBoard(7), BfsLink); }

void BM_DeadBoardCheck_Judge(benchmark::State& state) {
    const auto tiles = DeadFullBoard();
    const OccupancyGrid grid = GridOf(tiles);
    for (auto _ : state) benchmark::DoNotOptimize(FindLinkablePair(grid, tiles).has_value());
}
void BM_DeadBoardCheck_Bfs(benchmark::State& state) {
    const auto tiles = DeadFullBoard();
    const OccupancyGrid grid = GridOf(tiles);
    for (auto _ : state) benchmark::DoNotOptimize(BfsAnyPair(grid, tiles));
}

}  // namespace

BENCHMARK(BM_PairJudge_FullBoard);
BENCHMARK(BM_PairBfs_FullBoard);
BENCHMARK(BM_PairJudge_HalfBoard);
BENCHMARK(BM_PairBfs_HalfBoard);
BENCHMARK(BM_DeadBoardCheck_Judge);
BENCHMARK(BM_DeadBoardCheck_Bfs);

int main(int argc, char** argv) {
    // The two searches must agree on every pair before their times mean anything.
    for (const auto& tiles : {DeadFullBoard(), HalfBoard(7), HalfBoard(11)}) {
        const OccupancyGrid grid = GridOf(tiles);
        for (const auto& [a, b] : SameKindPairs(tiles)) {
            if (FindLink(grid, a, b).has_value() != BfsLink(grid, a, b)) return 1;
        }
    }
    if (FindLinkablePair(GridOf(DeadFullBoard()), DeadFullBoard())) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
