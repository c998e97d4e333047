#pragma once
// Tile-stack level authoring: layered layouts that grow in cards, layers and
// kinds across the levels, each kept only when the search clears it under
// every kind count of the level and several deals of each.

#include "tiles/SheepLevelFile.h"

#include <optional>
#include <string>
#include <vector>

namespace Sheep {

struct LevelShape {
    int triples = 6;
    int layers = 2;
    std::array<int, 3> kinds{3, 3, 3};
};

inline constexpr int kSampleDeals = 6;

// The shape of the level at `rank` (0 for the first tile-stack level) of `count`.
LevelShape ShapeFor(int rank, int count);

// A level of that shape that every sample deal lets the search clear; the
// same seed gives the same level. Nothing when no layout passed.
std::optional<LevelFile> Generate(const LevelShape& shape, unsigned seed);

// True when the search clears `level` under `deals` deals of each kind count.
bool Clearable(const LevelFile& level, unsigned seed, int deals = kSampleDeals);

// The sample deal `index` with `kinds` kinds (1..kinds) of `level`'s cards.
std::vector<int> SampleDeal(const LevelFile& level, int kinds, unsigned seed);

// The tile-stack levels of the hall tables (game type 7): their GameLevel
// numbers in table order.
std::vector<int> SheepLevels(const std::string& levelTable, const std::string& rankTable);

}  // namespace Sheep
