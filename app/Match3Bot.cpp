#include "app/Match3Bot.h"

#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_block.h"
#include "match3/eliminate_menu.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/ScreenPoint.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <set>

namespace kesh::app {
namespace {

constexpr int kN = Eliminate_GameData::MaxRow;
// Frames the board must stay at rest before a move: a refill that is about
// to start has not always flagged itself on the first quiet frame.
constexpr int kCalmFrames = 3;
constexpr int kSwipeSteps = 12;
constexpr int kSwipeHold = 3;

struct Cell {
    int row, col;
    bool operator==(const Cell&) const = default;
};
constexpr std::array<Cell, 4> kSides = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

bool Plain(int code) { return code >= 2001 && code <= 2005; }

bool AtRest(const eliminate_menu& board) {
    if (!board.isLoad || board.isPause || board.isPropPause || board.winCountdownRuns()) return false;
    if (board.MenuMgr->stepsIsZero() || !board.EliminateMgr->getUseReset() || board.TerrainMgr->anyClearing()) {
        return false;
    }
    return std::all_of(board.blockList.begin(), board.blockList.end(), [](const auto& block) {
        const eliminate_block* b = block.TryGet();
        return !b || b->isBlockClearComplete();
    });
}

// The swap the search found: its answer is the two partners of the run and
// the cell the moving block leaves; the block goes to the neighbour in line
// with the partners.
std::optional<std::pair<Cell, Cell>> SwapOf(const Eliminate_JudgeMgr::PosList& found) {
    const Cell a{static_cast<int>(found[0].y), static_cast<int>(found[0].x)};
    const Cell b{static_cast<int>(found[1].y), static_cast<int>(found[1].x)};
    const Cell from{static_cast<int>(found[2].y), static_cast<int>(found[2].x)};
    for (const Cell side : kSides) {
        const Cell to{from.row + side.row, from.col + side.col};
        if (to == a || to == b) continue;
        const bool row = a.row == to.row && b.row == to.row &&
                         std::max({a.col, b.col, to.col}) - std::min({a.col, b.col, to.col}) == 2;
        const bool col = a.col == to.col && b.col == to.col &&
                         std::max({a.row, b.row, to.row}) - std::min({a.row, b.row, to.row}) == 2;
        if (row || col) return std::pair{from, to};
    }
    return std::nullopt;
}

// The colour of a run of three or more through `at` on `grid`, or 0.
int RunThrough(const Eliminate_Grid& grid, Cell at) {
    const int colour = grid[at.row][at.col];
    if (!Plain(colour)) return 0;
    auto same = [&](int r, int c) { return r >= 0 && r < kN && c >= 0 && c < kN && grid[r][c] == colour; };
    int across = 1, down = 1;
    for (int c = at.col - 1; same(at.row, c); --c) ++across;
    for (int c = at.col + 1; same(at.row, c); ++c) ++across;
    for (int r = at.row - 1; same(r, at.col); --r) ++down;
    for (int r = at.row + 1; same(r, at.col); ++r) ++down;
    return across >= 3 || down >= 3 ? colour : 0;
}

// A swap of two plain blocks whose runs clear no open target colour.
std::optional<std::pair<Cell, Cell>> HarmlessSwap(const eliminate_menu& board) {
    std::set<int> targets;
    for (const auto& t : board.MenuMgr->targetList) {
        if (t.num > 0) targets.insert(t.type);
    }
    auto movable = [&](Cell c) {
        return board.IsBoardCell(c.row, c.col) && Plain(board.CodeAt(c.row, c.col)) &&
               board.TerrainMgr->isMoveTerrain(c.row, c.col);
    };
    for (int row = 0; row < kN; ++row) {
        for (int col = 0; col < kN; ++col) {
            const Cell from{row, col};
            for (const Cell side : {Cell{0, 1}, Cell{1, 0}}) {
                const Cell to{row + side.row, col + side.col};
                if (!movable(from) || !movable(to) || board.CodeAt(row, col) == board.CodeAt(to.row, to.col)) continue;
                Eliminate_Grid grid = board.blockTypeList;
                std::swap(grid[from.row][from.col], grid[to.row][to.col]);
                const int a = RunThrough(grid, from), b = RunThrough(grid, to);
                if ((a || b) && !targets.count(a) && !targets.count(b)) return std::pair{from, to};
            }
        }
    }
    return std::nullopt;
}

std::optional<engine::Vec2> ScreenOf(const eliminate_menu& board, Cell cell) {
    const eliminate_block* block = board.BlockMgr->findBlock(cell.row, cell.col);
    return block ? engine::ui::ScreenPointOf(block->GetNode()) : std::nullopt;
}

std::optional<Match3Bot::Gesture> Swipe(const eliminate_menu& board, Cell from, Cell to) {
    const auto a = ScreenOf(board, from), b = ScreenOf(board, to);
    if (!a || !b) return std::nullopt;
    Match3Bot::Gesture g;
    g.push_back({{engine::PointerAction::Down, *a}});
    for (int i = 1; i <= kSwipeSteps; ++i) {
        const float t = static_cast<float>(i) / kSwipeSteps;
        g.push_back({{engine::PointerAction::Move, *a + (*b - *a) * t}});
    }
    for (int i = 0; i < kSwipeHold; ++i) g.emplace_back();
    g.push_back({{engine::PointerAction::Up, *b}});
    return g;
}

std::optional<Match3Bot::Gesture> DoubleTap(const eliminate_menu& board, Cell at) {
    const auto p = ScreenOf(board, at);
    if (!p) return std::nullopt;
    const std::vector<Match3Bot::PointerEvent> tap = {{engine::PointerAction::Down, *p},
                                                      {engine::PointerAction::Up, *p}};
    return Match3Bot::Gesture{tap, tap};
}

std::string Name(const char* what, Cell a, Cell b) {
    return std::string(what) + " " + std::to_string(a.row) + "," + std::to_string(a.col) + " -> " +
           std::to_string(b.row) + "," + std::to_string(b.col);
}

}  // namespace

std::optional<Match3Bot::Gesture> Match3Bot::Next(engine::World& world, Goal goal) {
    eliminate_menu* board = world.FindComponent<eliminate_menu>();
    calmFrames_ = board && AtRest(*board) ? calmFrames_ + 1 : 0;
    if (calmFrames_ < kCalmFrames) return std::nullopt;
    calmFrames_ = 0;
    engine::ui::ForceLayout(world);
    if (goal == Goal::Lose) {
        if (const auto swap = HarmlessSwap(*board)) {
            lastMove_ = Name("swap", swap->first, swap->second);
            return Swipe(*board, swap->first, swap->second);
        }
    }
    const Eliminate_JudgeMgr::PosList found = board->JudgeMgr->inspectBlock();
    if (found.size() == 1) {
        const Cell at{static_cast<int>(found[0].y), static_cast<int>(found[0].x)};
        if (board->CodeAt(at.row, at.col) != 2009) {
            lastMove_ = Name("double tap", at, at);
            return DoubleTap(*board, at);
        }
        // The colour bomb goes off when swapped with a neighbouring block.
        for (const Cell side : kSides) {
            const Cell to{at.row + side.row, at.col + side.col};
            const int code = board->CodeAt(to.row, to.col);
            if (code < 2001 || code > 2009 || !board->TerrainMgr->isMoveTerrain(to.row, to.col)) continue;
            lastMove_ = Name("swap", at, to);
            return Swipe(*board, at, to);
        }
        return std::nullopt;
    }
    const auto swap = found.size() == 3 ? SwapOf(found) : std::nullopt;
    if (!swap) return std::nullopt;  // no move: the board shuffles
    lastMove_ = Name("swap", swap->first, swap->second);
    return Swipe(*board, swap->first, swap->second);
}

}  // namespace kesh::app
