#pragma once
// The link-up path rules as plain functions of an occupancy grid, so that the
// scene, the level generator, the tests and the bench all judge the same way.
//
// The grid is 8 columns by 10 rows: the 6 x 8 board (x 1..6, y 1..8, y down)
// inside an always-empty ring (x 0 and 7, y 0 and 9) that paths may use.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Linkup {

inline constexpr int kColumns = 6;
inline constexpr int kRows = 8;
inline constexpr int kGridWidth = kColumns + 2;
inline constexpr int kGridHeight = kRows + 2;

struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(Cell, Cell) = default;
};

inline bool IsInner(Cell c) { return c.x >= 1 && c.x <= kColumns && c.y >= 1 && c.y <= kRows; }

// -1 empty, anything else occupied; indexed [x][y] like the board's own map.
class OccupancyGrid {
public:
    static constexpr int kEmpty = -1;

    // Every inner cell occupied, the ring empty (a board before blanks are cleared).
    static OccupancyGrid Full();
    // Every cell empty.
    static OccupancyGrid Empty();

    bool IsEmpty(int x, int y) const { return cells_[x][y] == kEmpty; }
    int At(int x, int y) const { return cells_[x][y]; }
    void Set(int x, int y, int value) { cells_[x][y] = value; }
    void Clear(int x, int y) { cells_[x][y] = kEmpty; }

private:
    std::array<std::array<int, kGridHeight>, kGridWidth> cells_{};
};

// Which cells a path may cross. A pending force link lets every cell pass;
// the dead-board scan still wants its corners and side walks truly empty.
struct PassRules {
    bool forceStraights = false;  // straight stretches ignore tiles
    bool forceCorners = false;    // corners and the two-turn walk ignore tiles
};

inline constexpr PassRules kTapRules(bool force) { return {force, force}; }
inline constexpr PassRules kScanRules(bool force) { return {force, false}; }

enum class LinkType { Straight = 0, OneTurn = 1, TwoTurns = 2 };

struct LinkPath {
    LinkType type = LinkType::Straight;
    // Corner grid points: one turn uses near2 alone; two turns go
    // first -> near1 -> near2 -> second.
    Cell near1{};  // the corner next to the first cell (two turns only)
    Cell near2{};  // the single corner, or the one next to the second cell
};

// A path of at most two turns from `a` to `b` (inner cells), tried in the
// board's fixed order: straight, one turn (corner at a's column and b's row
// first), then two turns walking right, left, down, up from `a`.
std::optional<LinkPath> FindLink(const OccupancyGrid& grid, Cell a, Cell b, PassRules rules = {});

// One tile of a board, as the dead-board scan sees it.
struct TileSpot {
    int x = 0;
    int y = 0;
    int layer = 0;
    int kind = 0;
};

// The tile is not covered by a higher tile on its cell.
bool IsTopTile(const std::vector<TileSpot>& tiles, size_t index);

// The first pair (i < j, in list order) of top tiles of one kind that the
// scan rules can link; nothing on a dead or empty board.
std::optional<std::pair<size_t, size_t>> FindLinkablePair(const OccupancyGrid& grid,
                                                          const std::vector<TileSpot>& tiles,
                                                          PassRules rules = {});

// The occupancy of a tile list: inner cells holding a tile occupied, the rest
// empty (cells without tiles are blanks).
OccupancyGrid GridOf(const std::vector<TileSpot>& tiles);

}  // namespace Linkup
