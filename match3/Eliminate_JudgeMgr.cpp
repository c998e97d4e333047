/*
 * Decides what a block at a given cell matches, what the match makes, and which swap is still open
 * to the player. A match goes from findClear through classify, which collects the runs above,
 * below and beside the centre and grades them; findClear then marks the members in the caller's
 * grid so that a later centre cannot collect them again. The move search works on a local copy of
 * the type grid, exchanging neighbours and testing both ends. Board state is read through
 * MainData, so initJudge has to run before the methods that look at the board.
 */
#include "match3/Eliminate_JudgeMgr.h"

#include "foundation/NumberMgr.h"
#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_block.h"

#include <algorithm>

namespace {

using Cell = Eliminate_JudgeMgr::Cell;
constexpr int kRows = Eliminate_GameData::MaxRow;
constexpr int kCols = Eliminate_GameData::MaxCol;

// Result and members of a centre's vertical and horizontal runs.
int Classify(std::vector<Cell>& v, std::vector<Cell>& h, std::vector<Cell>* members) {
    // The lists leave out the centre, so two entries already mean three in a line. After this step
    // an arm is either empty or at least 2 long.
    if (v.size() < 2) v.clear();
    if (h.size() < 2) h.clear();
    auto take = [members](std::initializer_list<const std::vector<Cell>*> parts) {
        if (!members) return;
        for (const auto* part : parts) members->insert(members->end(), part->begin(), part->end());
    };
    // The cases run from strongest to weakest and the codes fall in the same order, which
    // findClear needs when it compares results. Five in a line wins even over a cross: with v at 4
    // and h at 2, only v becomes members and the two cells beside the centre stay out.
    if (v.size() >= 4 || h.size() >= 4) {
        take({v.size() >= 4 ? &v : &h});
        return 2009;
    }
    if (v.size() >= 2 && h.size() >= 2) {
        take({&v, &h});
        return 2008;
    }
    // A crossing arm was handled above, so h is empty here and this is a vertical four. Its
    // horizontal twin below gives 2006.
    if (v.size() == 3) {
        take({&v});
        return 2007;
    }
    // Zero is a plain three that makes no special, while -1 at the end means no run at all.
    if (v.size() == 2) {
        take({&v});
        return 0;
    }
    if (h.size() == 3) {
        take({&h});
        return 2006;
    }
    if (h.size() == 2) {
        take({&h});
        return 0;
    }
    return -1;
}

bool IsSpecialOrTarget(int code) { return code >= 2006 && code <= 2010; }

}  // namespace

std::optional<std::pair<Eliminate_JudgeMgr::Cell, Eliminate_JudgeMgr::Cell>> Eliminate_JudgeMgr::SwapOf(
    const PosList& found) {
    // inspectBlock gives one cell for a ready special and none when no move is left; neither
    // describes a swap.
    if (found.size() != 3) return std::nullopt;
    const Cell a{static_cast<int>(found[0].y), static_cast<int>(found[0].x)};
    const Cell b{static_cast<int>(found[1].y), static_cast<int>(found[1].x)};
    const Cell from{static_cast<int>(found[2].y), static_cast<int>(found[2].x)};
    for (const Cell side : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        const Cell to{from.row + side.row, from.col + side.col};
        if (to == a || to == b) continue;
        // The target must close a line of three without a gap, hence a span of exactly 2. With
        // partners (2,3) and (2,4) and the block leaving (3,2), the step to (4,2) fails, while
        // (2,2) shares row 2 and spans columns 2 to 4, so the swap is (3,2) to (2,2).
        const bool row = a.row == to.row && b.row == to.row &&
                         std::max({a.col, b.col, to.col}) - std::min({a.col, b.col, to.col}) == 2;
        const bool col = a.col == to.col && b.col == to.col &&
                         std::max({a.row, b.row, to.row}) - std::min({a.row, b.row, to.row}) == 2;
        if (row || col) return std::pair{from, to};
    }
    return std::nullopt;
}

void Eliminate_JudgeMgr::initJudge(eliminate_menu& menu) { MainData = &menu; }

// Looks at the live block as well as the terrain: a block that is moving or already being
// eliminated stays out of runs, whatever its code in blockTypeList says.
bool Eliminate_JudgeMgr::isCanEliminate(int row, int col) const {
    if (!Eliminate_GameData::IsInside(row, col) || MainData->TerrainMgr->IsFluenceEliminate(row, col)) return false;
    const eliminate_block* block = MainData->BlockMgr->findBlock(row, col);
    return block && block->isNormalBlock() && !block->BlockMove.isMoveBlock() && !block->isEliminateAnimation;
}

// Walks away from the centre in both directions and stops at the first cell that fails, so a gap
// ends the run. A marked cell (list not 0) belongs to another match and stops the walk too. The
// loop bound is tested before joins, which indexes the grids directly.
std::vector<Cell> Eliminate_JudgeMgr::upAndDownJudge(int row, int col, const Marks& list, int type) const {
    std::vector<Cell> out;
    auto joins = [&](int r) {
        return list[r][col] == 0 && isCanEliminate(r, col) && MainData->blockTypeList[r][col] == type;
    };
    for (int r = row + 1; r < kRows && joins(r); ++r) out.push_back({r, col});
    for (int r = row - 1; r >= 0 && joins(r); --r) out.push_back({r, col});
    return out;
}

std::vector<Cell> Eliminate_JudgeMgr::leftAndRightJudge(int row, int col, const Marks& list, int type) const {
    std::vector<Cell> out;
    auto joins = [&](int c) {
        return list[row][c] == 0 && isCanEliminate(row, c) && MainData->blockTypeList[row][c] == type;
    };
    for (int c = col - 1; c >= 0 && joins(c); --c) out.push_back({row, c});
    for (int c = col + 1; c < kCols && joins(c); ++c) out.push_back({row, c});
    return out;
}

int Eliminate_JudgeMgr::classify(int row, int col, const Marks& list, std::vector<Cell>* members) const {
    if (!Eliminate_GameData::IsInside(row, col)) return -1;
    const int type = MainData->blockTypeList[row][col];
    std::vector<Cell> v = upAndDownJudge(row, col, list, type);
    std::vector<Cell> h = leftAndRightJudge(row, col, list, type);
    return Classify(v, h, members);
}

int Eliminate_JudgeMgr::findMoreClear(int row, int col, const Marks& list) const {
    return classify(row, col, list, nullptr);
}

// Returns -1 when the centre has no run or gives way, otherwise the code from Classify after
// writing index into the members' marks. index must not be 0, since 0 stands for unclaimed. The
// centre itself is not marked here.
int Eliminate_JudgeMgr::findClear(int row, int col, Marks& list, int index) {
    std::vector<Cell> members;
    const int result = classify(row, col, list, &members);
    if (result < 0) return result;
    // A member that would make a strictly better special becomes the centre
    // in its own turn; this centre gives way.
    int best = 0;
    // Take a row of three with two more cells rising from its right end. From the left end the row
    // is a plain 0, but the right end sees two and two, which is 2008, so the left centre returns
    // -1. An equal result does not give way, so the first centre asked keeps the match.
    for (const Cell& m : members) {
        best = std::max(best, findMoreClear(m.row, m.col, list));
        if (best > result) {
            for (const Cell& other : members) {
                if (eliminate_block* block = MainData->BlockMgr->findBlock(other.row, other.col)) block->restClear();
            }
            return -1;
        }
    }
    // Marked only after the comparison above, because findMoreClear stops at marked cells and
    // would no longer see the run.
    for (const Cell& m : members) list[m.row][m.col] = index;
    return result;
}

// Checks terrain and map but no block, so a cell whose block is moving can pass here and still
// fail isCanEliminate.
bool Eliminate_JudgeMgr::judgmentEliminate(int row, int col) const {
    return Eliminate_GameData::IsInside(row, col) && !MainData->TerrainMgr->IsFluenceEliminate(row, col) &&
           MainData->curMapList[row][col] > 0;
}

Eliminate_JudgeMgr::CellFlags Eliminate_JudgeMgr::readFlags() const {
    const Eliminate_TerrainMgr& terrain = *MainData->TerrainMgr;
    CellFlags flags;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            flags.movable[r][c] = terrain.isMoveTerrain(r, c);
            flags.fluence[r][c] = terrain.IsFluenceEliminate(r, c);
            // The same rule as judgmentEliminate, without the bounds test that the loops make
            // needless.
            flags.matchable[r][c] = !flags.fluence[r][c] && MainData->curMapList[r][c] > 0;
        }
    }
    return flags;
}

Eliminate_JudgeMgr::PosList Eliminate_JudgeMgr::isBlockClear(int row, int col, const Eliminate_Grid& list) const {
    return clearPairs(row, col, list, readFlags());
}

Eliminate_JudgeMgr::PosList Eliminate_JudgeMgr::clearPairs(int row, int col, const Eliminate_Grid& list,
                                                           const CellFlags& flags) const {
    if (!Eliminate_GameData::IsInside(row, col)) return {};
    const int v = list[row][col];
    if (v == 0 || IsSpecialOrTarget(v) || flags.fluence[row][col]) return {};
    const int pairs[6][4] = {{row + 1, col, row + 2, col}, {row - 1, col, row - 2, col},
                             {row + 1, col, row - 1, col}, {row, col - 1, row, col - 2},
                             {row, col + 1, row, col + 2}, {row, col - 1, row, col + 1}};
    auto joins = [&](int r, int c) { return Eliminate_GameData::IsInside(r, c) && flags.matchable[r][c] && list[r][c] == v; };
    for (const auto& p : pairs) {
        if (!joins(p[0], p[1]) || !joins(p[2], p[3])) continue;
        return {engine::Vec2(static_cast<float>(p[1]), static_cast<float>(p[0])),
                engine::Vec2(static_cast<float>(p[3]), static_cast<float>(p[2]))};
    }
    return {};
}

namespace {

// The trial codes seen from a partner's side, two cells of margin around the
// board: a cell that cannot be a partner (outside, a hole, terrain that keeps
// its block out of runs) holds a code no block has, so the pair tests need
// no bounds checks. The search runs at every rest and must stay cheap.
class PartnerGrid {
public:
    static constexpr int kNone = -2;

    PartnerGrid(const Eliminate_Grid& trial, const std::array<std::array<bool, kCols>, kRows>& matchable)
        : matchable_(matchable) {
        // The margin keeps this value, since the loop below sets board cells only. A look two rows
        // above row 7 reaches index 11, the last of 12.
        for (auto& row : codes_) row.fill(kNone);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) set(r, c, trial[r][c]);
        }
    }
    void set(int r, int c, int code) { codes_[r + 2][c + 2] = matchable_[r][c] ? code : kNone; }
    int at(int r, int c) const { return codes_[r + 2][c + 2]; }

private:
    const std::array<std::array<bool, kCols>, kRows>& matchable_;
    std::array<std::array<int, kCols + 4>, kRows + 4> codes_{};
};

}  // namespace

// Returns one cell for a special that can be used, three cells for a swap, and an empty list when
// there is no move. The 56 horizontal pairs are tried before the 56 vertical ones and the first
// hit wins.
Eliminate_JudgeMgr::PosList Eliminate_JudgeMgr::inspectBlock() const {
    const eliminate_menu& menu = *MainData;
    const CellFlags flags = readFlags();
    Eliminate_Grid trial{};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            trial[r][c] = menu.blockTypeList[r][c];
            // Only a special's code can hold a special, so the pool is searched only then.
            if (!Eliminate_BlockMgr::isPropType(trial[r][c]) || !flags.movable[r][c]) continue;
            const eliminate_block* block = menu.BlockMgr->findBlock(r, c);
            if (block && block->isPropBlock()) return {engine::Vec2(static_cast<float>(c), static_cast<float>(r))};
        }
    }
    PartnerGrid partners(trial, flags.matchable);
    // The first pair of partners for a three-run through (r, c), in the order of isBlockClear.
    auto clears = [&](int r, int c, PosList& out) {
        const int v = trial[r][c];
        if (v == 0 || IsSpecialOrTarget(v) || flags.fluence[r][c]) return false;
        const bool up1 = partners.at(r + 1, c) == v, up2 = partners.at(r + 2, c) == v;
        const bool dn1 = partners.at(r - 1, c) == v, dn2 = partners.at(r - 2, c) == v;
        const bool lf1 = partners.at(r, c - 1) == v, lf2 = partners.at(r, c - 2) == v;
        const bool rt1 = partners.at(r, c + 1) == v, rt2 = partners.at(r, c + 2) == v;
        int a[2], b[2];  // the partners' cells as (row, col)
        if (up1 && up2) a[0] = r + 1, a[1] = c, b[0] = r + 2, b[1] = c;
        else if (dn1 && dn2) a[0] = r - 1, a[1] = c, b[0] = r - 2, b[1] = c;
        else if (up1 && dn1) a[0] = r + 1, a[1] = c, b[0] = r - 1, b[1] = c;
        else if (lf1 && lf2) a[0] = r, a[1] = c - 1, b[0] = r, b[1] = c - 2;
        else if (rt1 && rt2) a[0] = r, a[1] = c + 1, b[0] = r, b[1] = c + 2;
        else if (lf1 && rt1) a[0] = r, a[1] = c - 1, b[0] = r, b[1] = c + 1;
        else return false;
        out = {engine::Vec2(static_cast<float>(a[1]), static_cast<float>(a[0])),
               engine::Vec2(static_cast<float>(b[1]), static_cast<float>(b[0]))};
        return true;
    };
    auto swappable = [&](int r, int c) { return menu.curMapList[r][c] > 0 && flags.movable[r][c] && trial[r][c] != 0; };
    auto exchange = [&](int r1, int c1, int r2, int c2) {
        // trial and partners must change together: clears takes the centre from one and its
        // neighbours from the other.
        std::swap(trial[r1][c1], trial[r2][c2]);
        partners.set(r1, c1, trial[r1][c1]);
        partners.set(r2, c2, trial[r2][c2]);
    };
    PosList found;
    auto tryPair = [&](int r1, int c1, int r2, int c2) {
        if (!swappable(r1, c1) || !swappable(r2, c2)) return false;
        exchange(r1, c1, r2, c2);
        // After the exchange (r1, c1) holds the block from (r2, c2), so a run there names (r2, c2)
        // as the cell that block left, the third entry SwapOf expects.
        if (clears(r1, c1, found)) {
            found.emplace_back(static_cast<float>(c2), static_cast<float>(r2));
            return true;
        }
        if (clears(r2, c2, found)) {
            found.emplace_back(static_cast<float>(c1), static_cast<float>(r1));
            return true;
        }
        // A fruitless exchange is undone, or later pairs would be tried on an altered board. After
        // a hit it can stay, as both grids are local.
        exchange(r1, c1, r2, c2);
        return false;
    };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c + 1 < kCols; ++c) {
            if (tryPair(r, c, r, c + 1)) return found;
        }
    }
    for (int r = 0; r + 1 < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            if (tryPair(r, c, r + 1, c)) return found;
        }
    }
    return {};
}

Eliminate_Grid Eliminate_JudgeMgr::initBlockType() const {
    Eliminate_Grid grid{};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            std::vector<int> candidates = {2001, 2002, 2003, 2004, 2005};
            auto drop = [&candidates](int colour) {
                candidates.erase(std::remove(candidates.begin(), candidates.end(), colour), candidates.end());
            };
            // Two equal neighbours would become three, so their colour is struck out: with 2003 at
            // (0,0) and (0,1), cell (0,2) cannot draw 2003. Even four tests striking four
            // different colours would leave one of the five, so the draw has a candidate in every
            // cell.
            if (r >= 2 && grid[r - 1][c] == grid[r - 2][c]) drop(grid[r - 1][c]);
            if (r <= 5 && grid[r + 1][c] == grid[r + 2][c]) drop(grid[r + 1][c]);
            if (c >= 2 && grid[r][c - 1] == grid[r][c - 2]) drop(grid[r][c - 1]);
            if (c <= 5 && grid[r][c + 1] == grid[r][c + 2]) drop(grid[r][c + 1]);
            grid[r][c] = candidates[NumberMgr::GetRandom(0, static_cast<int>(candidates.size()) - 1)];
        }
    }
    return grid;
}
