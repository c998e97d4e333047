/*
 * Decides whether two cells can be joined by a path of at most two turns, and searches a tile list
 * for a pair that can. `FindLink` and `FindLinkablePair` both go through `Judge::Find`, which
 * tries straight lines, then one corner, then a walk from the first cell that ends in a one-corner
 * path. Both check that cells are inner ones before calling it, because the grid itself does not
 * check its indices. The pair search takes its occupancy from the grid and its tiles from the
 * list, so the two must describe the same board.
 */
#include "tiles/LinkJudge.h"

namespace Linkup {

namespace {

// Holds the grid by reference, so a Judge must not outlive the grid it was made from.
struct Judge {
    const OccupancyGrid& grid;
    PassRules rules;

    bool StraightPass(int x, int y) const { return rules.forceStraights || grid.IsEmpty(x, y); }
    bool CornerPass(int x, int y) const { return rules.forceCorners || grid.IsEmpty(x, y); }

    // Cells strictly between x1 and x2 on row y are passable; neighbours link.
    bool XLink(int x1, int x2, int y) const {
        // A zero-length stretch is refused. Otherwise, with forced corners, two cells in one
        // column would count as a one-turn path whose corner is one of the cells themselves.
        if (x1 == x2) return false;
        const int lo = x1 < x2 ? x1 : x2;
        const int hi = x1 < x2 ? x2 : x1;
        for (int x = lo + 1; x < hi; ++x) {
            if (!StraightPass(x, y)) return false;
        }
        return true;
    }

    bool YLink(int x, int y1, int y2) const {
        if (y1 == y2) return false;
        const int lo = y1 < y2 ? y1 : y2;
        const int hi = y1 < y2 ? y2 : y1;
        for (int y = lo + 1; y < hi; ++y) {
            if (!StraightPass(x, y)) return false;
        }
        return true;
    }

    // For a (1,1) and b (4,3) the corner (1,3) is tried first, then (4,1). The corner needs its
    // own test because `XLink` and `YLink` look only at cells strictly between their ends.
    std::optional<Cell> OneCorner(Cell a, Cell b) const {
        if (CornerPass(a.x, b.y) && XLink(a.x, b.x, b.y) && YLink(a.x, a.y, b.y)) return Cell{a.x, b.y};
        if (CornerPass(b.x, a.y) && XLink(a.x, b.x, a.y) && YLink(b.x, a.y, b.y)) return Cell{b.x, a.y};
        return std::nullopt;
    }

    // Walks from `a` one step at a time while the cells pass; the first
    // walk cell with a one-turn path to `b` wins.
    std::optional<LinkPath> Walk(Cell a, Cell b, int dx, int dy) const {
        // The walk may enter the ring and stops at the grid edge. On a full board, (2,1) reaches
        // (5,1) by stepping up to (2,0), then turning at (5,0).
        for (Cell p{a.x + dx, a.y + dy}; p.x >= 0 && p.x < kGridWidth && p.y >= 0 && p.y < kGridHeight;
             p.x += dx, p.y += dy) {
            // A blocked cell ends this direction, since the path would have to run through it. The
            // corner rule applies to the whole walk, even when straights are forced.
            if (!CornerPass(p.x, p.y)) return std::nullopt;
            if (auto q = OneCorner(p, b)) return LinkPath{LinkType::TwoTurns, p, *q};
        }
        return std::nullopt;
    }

    std::optional<LinkPath> Find(Cell a, Cell b) const {
        if (a.x == b.x && YLink(a.x, a.y, b.y)) return LinkPath{LinkType::Straight, {}, {}};
        if (a.y == b.y && XLink(a.x, b.x, a.y)) return LinkPath{LinkType::Straight, {}, {}};
        if (auto corner = OneCorner(a, b)) return LinkPath{LinkType::OneTurn, {}, *corner};
        // y grows downwards, so {0, 1} walks down and {0, -1} up. The first path found is
        // returned, which need not be the shortest.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (auto path = Walk(a, b, dx, dy)) return path;
        }
        return std::nullopt;
    }
};

}  // namespace

OccupancyGrid OccupancyGrid::Full() {
    OccupancyGrid grid = Empty();
    for (int x = 1; x <= kColumns; ++x) {
        for (int y = 1; y <= kRows; ++y) grid.Set(x, y, 1);
    }
    return grid;
}

OccupancyGrid OccupancyGrid::Empty() {
    OccupancyGrid grid;
    // A new grid holds zeros, and zero counts as occupied, so the fill is needed.
    for (auto& column : grid.cells_) column.fill(kEmpty);
    return grid;
}

std::optional<LinkPath> FindLink(const OccupancyGrid& grid, Cell a, Cell b, PassRules rules) {
    if (!IsInner(a) || !IsInner(b) || a == b) return std::nullopt;
    return Judge{grid, rules}.Find(a, b);
}

bool IsTopTile(const std::vector<TileSpot>& tiles, size_t index) {
    const TileSpot& t = tiles[index];
    for (const TileSpot& other : tiles) {
        // The layer must be strictly higher, so a tile never covers itself, and two tiles on the
        // same cell and layer both count as top.
        if (other.x == t.x && other.y == t.y && other.layer > t.layer) return false;
    }
    return true;
}

std::optional<std::pair<size_t, size_t>> FindLinkablePair(const OccupancyGrid& grid,
                                                          const std::vector<TileSpot>& tiles,
                                                          PassRules rules) {
    // Top flags first, so the pair loop stays quadratic in cheap compares only.
    std::vector<char> top(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) top[i] = IsTopTile(tiles, i);
    const Judge judge{grid, rules};
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!top[i]) continue;
        const Cell a{tiles[i].x, tiles[i].y};
        if (!IsInner(a)) continue;
        for (size_t j = i + 1; j < tiles.size(); ++j) {
            if (!top[j] || tiles[j].kind != tiles[i].kind) continue;
            const Cell b{tiles[j].x, tiles[j].y};
            // Two top tiles can share a cell when their layers are equal; they must not form a
            // pair.
            if (!IsInner(b) || a == b) continue;
            if (judge.Find(a, b)) return std::pair{i, j};
        }
    }
    return std::nullopt;
}

OccupancyGrid GridOf(const std::vector<TileSpot>& tiles) {
    OccupancyGrid grid = OccupancyGrid::Empty();
    for (const TileSpot& t : tiles) {
        // `Set` does not check its indices, so tiles outside the board are skipped here.
        if (IsInner({t.x, t.y})) grid.Set(t.x, t.y, 1);
    }
    return grid;
}

}  // namespace Linkup
