#pragma once
// Link-up level authoring: a layout per level that a player who always takes
// the first linkable pair clears without a single shuffle, with more kinds,
// more tiles, stacked tiles and less time as the levels go on.

#include "tiles/LinkJudge.h"
#include "tiles/LinkupLevelFile.h"

#include <optional>
#include <string>
#include <vector>

namespace Linkup {

struct LevelShape {
    int kinds = 4;
    int pairs = 8;
    int stacked = 0;  // tiles lying on another tile
    int seconds = 120;
};

// The shape of the level at `rank` (0 for the first link-up level) of `count`.
LevelShape ShapeFor(int rank, int count);

// A clearable board of that shape; the same seed gives the same board.
BoardFile Generate(const LevelShape& shape, unsigned seed);

// The pairs (indices into the board's non-blank tiles, in file order) that a
// player taking the first linkable pair each time removes; nothing when that
// player meets a dead board before the end.
std::optional<std::vector<std::pair<size_t, size_t>>> SolveGreedy(const BoardFile& board);

// The link-up levels of the hall tables (game type 6): their GameLevel numbers
// in table order, read from the two packaged CSV tables' texts.
std::vector<int> LinkupLevels(const std::string& levelTable, const std::string& rankTable);

}  // namespace Linkup
