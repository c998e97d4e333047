/*
 * Draws random card stacks and keeps one only when the solver clears it under a set of repeatable
 * sample deals. A level's place in the tables fixes its card, layer and kind counts; Layout
 * spreads the cards over the layers, and Generate drops a layout that lacks cards before paying
 * for the search. Clearable then solves it for the kind counts the level may use. Layout and deals
 * use separate random engines, so changing the number of deals does not shift the layouts drawn.
 */
#include "tools/sheepgen/SheepLevelGenerator.h"

#include "tiles/SheepSolver.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

namespace Sheep {

namespace {

constexpr int kColumns = 7;  // a full card apart: 88 x 96 units
constexpr int kRows = 7;
// Three cards of 88 units left of centre, so column 3 of an even layer lies at x = 0.
constexpr float kLeft = -264.0f;
constexpr float kTop = 340.0f;

struct Spot {
    int col, row, layer;
};

// Odd layers sit half a card right and down, so each of their cards lies
// on up to four below; higher layers keep to a smaller middle.
std::vector<Spot> LayerSpots(int layer, int layers) {
    std::vector<Spot> out;
    const int odd = layer % 2;
    // With 6 layers, layers 0 to 2 get margin 0 and layers 3 to 5 get margin 1. Layer 5, being
    // odd, then offers 4 x 4 = 16 spots.
    const int margin = std::min(2, (layer * 2) / std::max(layers, 1));
    for (int r = margin; r < kRows - odd - margin; ++r) {
        for (int c = margin; c < kColumns - odd - margin; ++c) out.push_back({c, r, layer});
    }
    return out;
}

CardRow RowAt(const Spot& s) {
    const float half = (s.layer % 2) ? 0.5f : 0.0f;
    CardRow row;
    row.x = s.col + 1;
    row.y = s.row + 1;
    row.layer = s.layer;
    // The half-card shift shows only in px and py, while x and y stay whole numbers from 1. Column
    // 1, row 1 on layer 1 gives px = -264 + 1.5 * 88 = -132 and py = 340 - 1.5 * 96 = 196.
    row.px = kLeft + (static_cast<float>(s.col) + half) * kCardWidth;
    row.py = kTop - (static_cast<float>(s.row) + half) * kCardHeight;
    return row;
}

LevelFile Layout(const LevelShape& shape, std::mt19937& rng) {
    const int cards = shape.triples * 3;
    // Fewer cards on each higher layer.
    std::vector<int> weight(static_cast<size_t>(shape.layers));
    for (int l = 0; l < shape.layers; ++l) weight[static_cast<size_t>(l)] = shape.layers - l + 2;
    const int total = std::accumulate(weight.begin(), weight.end(), 0);
    LevelFile level;
    int placed = 0;
    for (int l = 0; l < shape.layers; ++l) {
        std::vector<Spot> spots = LayerSpots(l, shape.layers);
        std::shuffle(spots.begin(), spots.end(), rng);
        // The top layer takes whatever is left, so cards lost to integer division or to a full
        // lower layer are not forgotten. For 18 cards on 2 layers the weights are 4 and 3: layer 0
        // gets 18 * 4 / 7 = 10 and layer 1 the other 8.
        const int want = l + 1 == shape.layers ? cards - placed : cards * weight[static_cast<size_t>(l)] / total;
        // A top layer with too few spots leaves the level short, which Generate detects by its
        // size.
        const int n = std::min(want, static_cast<int>(spots.size()));
        for (int i = 0; i < n; ++i) level.cards.push_back(RowAt(spots[static_cast<size_t>(i)]));
        placed += n;
    }
    return level;
}

}  // namespace

LevelShape ShapeFor(int rank, int count) {
    const double t = count > 1 ? static_cast<double>(rank) / (count - 1) : 0.0;
    LevelShape shape;
    // Halfway through the levels (t = 0.5) this gives 18 triples, 4 layers and, above kind 3,
    // counts 6, 6 and 7 if kMaxKind allows.
    shape.triples = 6 + static_cast<int>(std::lround(t * 24));
    shape.layers = 2 + static_cast<int>(std::lround(t * 4));
    // The first level deals at most three kinds, so any order of free cards clears it.
    const int base = 3 + static_cast<int>(std::lround(t * 6));
    shape.kinds = rank == 0 ? std::array<int, 3>{3, 3, 3} : std::array<int, 3>{base, base, std::min(base + 1, kMaxKind)};
    return shape;
}

std::vector<int> SampleDeal(const LevelFile& level, int kinds, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<int> set(static_cast<size_t>(kinds));
    std::iota(set.begin(), set.end(), 1);
    // The callback takes a half-open range, but the distribution includes both ends, hence hi - 1.
    return DealDeck(static_cast<int>(level.cards.size()), set,
                    [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(rng); });
}

bool Clearable(const LevelFile& level, unsigned seed, int deals) {
    // The set drops repeated counts, so {6, 6, 7} is searched for 6 and 7 only, 12 deals at the
    // default of six each.
    const std::set<int> counts(level.typeArr.begin(), level.typeArr.end());
    for (int kinds : counts) {
        for (int d = 0; d < deals; ++d) {
            // The step of 101 keeps the seeds of different kind counts apart while deals stays at
            // or below 101. Seed 1 with 3 kinds starts at 7919 + 303 = 8222.
            const unsigned dealSeed = seed * 7919u + static_cast<unsigned>(kinds * 101 + d);
            if (!Solve(level.cards, SampleDeal(level, kinds, dealSeed))) return false;
        }
    }
    return true;
}

std::optional<LevelFile> Generate(const LevelShape& shape, unsigned seed) {
    std::mt19937 rng(seed);
    for (int attempt = 0; attempt < 200; ++attempt) {
        LevelFile level = Layout(shape, rng);
        // How many cards fit depends on the shape and not on the shuffle, so a shape that is too
        // big fails here on all 200 attempts.
        if (level.cards.size() != static_cast<size_t>(shape.triples * 3)) continue;
        level.typeArr = shape.kinds;
        const int triples = static_cast<int>(level.cards.size() / 3);
        level.score1 = 20 * triples;
        level.score2 = 30 * triples;
        level.score3 = 40 * triples;
        // The attempt number shifts the deal seeds too, so a new layout is also judged on new
        // deals.
        if (Clearable(level, seed + static_cast<unsigned>(attempt))) return level;
    }
    return std::nullopt;
}

std::vector<int> SheepLevels(const std::string& levelTable, const std::string& rankTable) {
    std::vector<int> out;
    for (const std::string* table : {&levelTable, &rankTable}) {
        std::string text = *table;
        // Rows may end in CR, LF or both; a CR LF pair leaves an empty row between, which has no
        // cells and is skipped.
        std::replace(text.begin(), text.end(), '\r', '\n');
        std::stringstream rows(text);
        for (std::string row; std::getline(rows, row);) {
            std::vector<std::string> cells;
            std::stringstream fields(row);
            for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
            if (cells.size() < 3) continue;
            try {
                if (std::stoi(cells[1]) == 7) out.push_back(std::stoi(cells[2]));
            } catch (const std::exception&) {
                // header rows
            }
        }
    }
    return out;
}

}  // namespace Sheep
