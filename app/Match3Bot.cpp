#include "app/Match3Bot.h"

#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_JudgeMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_block.h"
#include "match3/eliminate_menu.h"
#include "match3/eliminate_terrain.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/ScreenPoint.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace kesh::app {
namespace {

constexpr int kN = Eliminate_GameData::MaxRow;
// Frames the board must stay at rest before a move: a refill that is about
// to start has not always flagged itself on the first quiet frame.
constexpr int kCalmFrames = 3;
constexpr int kSwipeSteps = 12;
constexpr int kSwipeHold = 3;
constexpr float kSwipeReach = 64.0f;  // screen pixels: past the board's 50-pixel swipe

using Cell = Eliminate_JudgeMgr::Cell;
constexpr std::array<Cell, 4> kSides = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

bool Plain(int code) { return code >= 2001 && code <= 2005; }

std::string Name(const char* what, Cell a, Cell b) {
    return std::string(what) + " " + std::to_string(a.row) + "," + std::to_string(a.col) + " -> " +
           std::to_string(b.row) + "," + std::to_string(b.col);
}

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

// The cells of the runs of three or more through `at` on `grid` (none when
// it makes no run).
std::vector<Cell> RunThrough(const Eliminate_Grid& grid, Cell at) {
    const int colour = grid[at.row][at.col];
    if (!Plain(colour)) return {};
    auto same = [&](int r, int c) { return r >= 0 && r < kN && c >= 0 && c < kN && grid[r][c] == colour; };
    std::vector<Cell> across{at}, down{at};
    for (int c = at.col - 1; same(at.row, c); --c) across.push_back({at.row, c});
    for (int c = at.col + 1; same(at.row, c); ++c) across.push_back({at.row, c});
    for (int r = at.row - 1; same(r, at.col); --r) down.push_back({r, at.col});
    for (int r = at.row + 1; same(r, at.col); ++r) down.push_back({r, at.col});
    std::vector<Cell> run;
    if (across.size() >= 3) run = across;
    if (down.size() >= 3) run.insert(run.end(), down.begin(), down.end());
    return run;
}

// Whether clearing `cell` may count for an open target: its colour, or, while
// a terrain target is open, a cell less than two rows above the highest
// terrain (what falls into a run there can meet it).
class TargetCells {
public:
    explicit TargetCells(const eliminate_menu& board) {
        bool terrain = false;
        for (const auto& t : board.MenuMgr->targetList) {
            if (t.num <= 0) continue;
            if (t.type >= 2000) colours_.insert(t.type);
            else terrain = true;
        }
        for (int row = 0; terrain && row < kN; ++row) {
            for (int col = 0; col < kN; ++col) {
                const eliminate_terrain* t = board.TerrainMgr->findTerrain(row, col);
                if (t && t->getTerrainType() > 1000) lowestSafeRow_ = std::max(lowestSafeRow_, row + 2);
            }
        }
    }
    bool Counts(const Eliminate_Grid& grid, Cell cell) const {
        return colours_.count(grid[cell.row][cell.col]) > 0 || cell.row < lowestSafeRow_;
    }

private:
    std::set<int> colours_;
    int lowestSafeRow_ = 0;
};

// Swaps of two plain blocks that make a run, from the top of the board down
// (a run near the top moves few blocks, so the refill sets off few cascades),
// that the board has not refused; with `harmless`, only those whose runs meet
// no open target.
std::optional<std::pair<Cell, Cell>> PlainSwap(const eliminate_menu& board, const std::set<std::string>& refused,
                                               bool harmless) {
    const TargetCells targets(board);
    auto movable = [&](Cell c) {
        return board.IsBoardCell(c.row, c.col) && Plain(board.CodeAt(c.row, c.col)) &&
               board.TerrainMgr->isMoveTerrain(c.row, c.col);
    };
    for (int row = kN - 1; row >= 0; --row) {
        for (int col = 0; col < kN; ++col) {
            const Cell from{row, col};
            for (const Cell side : {Cell{0, 1}, Cell{-1, 0}}) {
                const Cell to{row + side.row, col + side.col};
                if (!movable(from) || !movable(to) || board.CodeAt(row, col) == board.CodeAt(to.row, to.col)) continue;
                if (refused.count(Name("swap", from, to))) continue;
                Eliminate_Grid grid = board.blockTypeList;
                std::swap(grid[from.row][from.col], grid[to.row][to.col]);
                std::vector<Cell> run = RunThrough(grid, from);
                const std::vector<Cell> other = RunThrough(grid, to);
                run.insert(run.end(), other.begin(), other.end());
                if (run.empty()) continue;
                if (!harmless || std::none_of(run.begin(), run.end(), [&](Cell c) { return targets.Counts(grid, c); })) {
                    return std::pair{from, to};
                }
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
    // The board takes a swipe past 50 screen pixels; in a small window a
    // cell is narrower than that, so the finger goes on past the neighbour
    // as a player's would.
    const engine::Vec2 delta = *b - *a;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    const engine::Vec2 end = *a + delta * std::max(1.0f, kSwipeReach / std::max(length, 1.0f));
    Match3Bot::Gesture g;
    g.push_back({{engine::PointerAction::Down, *a}});
    for (int i = 1; i <= kSwipeSteps; ++i) {
        const float t = static_cast<float>(i) / kSwipeSteps;
        g.push_back({{engine::PointerAction::Move, *a + (end - *a) * t}});
    }
    for (int i = 0; i < kSwipeHold; ++i) g.emplace_back();
    g.push_back({{engine::PointerAction::Up, end}});
    return g;
}

std::optional<Match3Bot::Gesture> DoubleTap(const eliminate_menu& board, Cell at) {
    const auto p = ScreenOf(board, at);
    if (!p) return std::nullopt;
    const std::vector<Match3Bot::PointerEvent> tap = {{engine::PointerAction::Down, *p},
                                                      {engine::PointerAction::Up, *p}};
    return Match3Bot::Gesture{tap, tap};
}

}  // namespace

bool Match3Bot::Ready(engine::World& world) {
    const eliminate_menu* board = world.FindComponent<eliminate_menu>();
    calmFrames_ = board && AtRest(*board) ? calmFrames_ + 1 : 0;
    return calmFrames_ >= kCalmFrames;
}

std::optional<std::string> Match3Bot::Describe(engine::World& world) {
    const eliminate_menu* board = world.FindComponent<eliminate_menu>();
    if (!board) return std::nullopt;
    static const std::string kLetters = "BGOPRhvact";
    std::string cells;
    for (int row = kN - 1; row >= 0; --row) {
        if (!cells.empty()) cells += '/';
        for (int col = 0; col < kN; ++col) {
            const int code = board->CodeAt(row, col);
            cells += !board->IsBoardCell(row, col) ? '#'
                     : code == 0                  ? '.'
                     : code >= 2001 && code <= 2010 ? kLetters[static_cast<size_t>(code - 2001)]
                                                    : '?';
        }
    }
    return "steps " + std::to_string(board->MenuMgr->numberOfSteps) + " score " + std::to_string(board->MenuMgr->score) +
           " targets " + board->MenuMgr->getTargetStr() + " cells " + cells;
}

std::optional<Match3Bot::Gesture> Match3Bot::Next(engine::World& world, Goal goal) {
    eliminate_menu* board = world.FindComponent<eliminate_menu>();
    if (!board) return std::nullopt;
    calmFrames_ = 0;
    engine::ui::ForceLayout(world);
    // A move that left the board as it was has been refused: not again on this board.
    const std::string now = Describe(world).value_or("");
    if (now != lastBoard_) refused_.clear();
    if (now == lastBoard_ && !lastMove_.empty()) refused_.insert(lastMove_);
    lastBoard_ = now;
    auto swipe = [&](Cell from, Cell to) {
        lastMove_ = Name("swap", from, to);
        return Swipe(*board, from, to);
    };
    if (goal == Goal::Lose) {
        if (const auto swap = PlainSwap(*board, refused_, true)) return swipe(swap->first, swap->second);
        if (const auto swap = PlainSwap(*board, refused_, false)) return swipe(swap->first, swap->second);
    }
    const Eliminate_JudgeMgr::PosList found = board->JudgeMgr->inspectBlock();
    if (found.size() == 1) {
        const Cell at{static_cast<int>(found[0].y), static_cast<int>(found[0].x)};
        if (board->CodeAt(at.row, at.col) != 2009 && !refused_.count(Name("double tap", at, at))) {
            lastMove_ = Name("double tap", at, at);
            return DoubleTap(*board, at);
        }
        // The colour bomb goes off when swapped with a neighbouring block.
        for (const Cell side : kSides) {
            const Cell to{at.row + side.row, at.col + side.col};
            const int code = board->CodeAt(to.row, to.col);
            if (code < 2001 || code > 2009 || !board->TerrainMgr->isMoveTerrain(to.row, to.col)) continue;
            if (!refused_.count(Name("swap", at, to))) return swipe(at, to);
        }
    }
    const auto swap = Eliminate_JudgeMgr::SwapOf(found);
    if (swap && !refused_.count(Name("swap", swap->first, swap->second))) return swipe(swap->first, swap->second);
    // The search's move was refused (or there is none): any other swap that makes a run.
    if (const auto other = PlainSwap(*board, refused_, false)) return swipe(other->first, other->second);
    return std::nullopt;  // no move: the board shuffles
}

}  // namespace kesh::app
