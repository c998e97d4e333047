/*
 * Builds link-up boards by trial: shuffled layouts are drawn until a greedy solver clears one. The
 * table reader supplies the level numbers, a level's place among them sets its shape, and Generate
 * draws layouts of that shape from one random stream until SolveGreedy succeeds. The solver takes
 * whatever pair FindLinkablePair returns, so the promise covers that order of play and no other.
 */
#include "tools/linkupgen/LevelGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

namespace Linkup {

LevelShape ShapeFor(int rank, int count) {
    const double t = count > 1 ? static_cast<double>(rank) / (count - 1) : 0.0;
    LevelShape s;
    s.kinds = 4 + static_cast<int>(t * 6.0 + 0.5);           // 4 .. 10
    s.pairs = 8 + static_cast<int>(t * 16.0 + 0.5);          // 16 .. 48 tiles
    // Clearing the low bit rounds down to an even count: at t = 0.4, 3.7 truncates to 3 and
    // becomes 2.
    s.stacked = static_cast<int>(t * 8.0 + 0.5) & ~1;        // 0 .. 8, in pairs
    // The first level gets 150 + 8 = 158 seconds for 8 pairs, the last 150 - 60 + 24 = 114 for 24.
    s.seconds = std::max(60, 150 - static_cast<int>(t * 60.0) + s.pairs);  // less time per pair
    return s;
}

namespace {

std::vector<TileSpot> Spots(const BoardFile& board) {
    std::vector<TileSpot> out;
    for (const TileRow& t : board.tiles) {
        if (t.kind != 0) out.push_back({t.x, t.y, t.layer, t.kind});
    }
    return out;
}

}  // namespace

std::optional<std::vector<std::pair<size_t, size_t>>> SolveGreedy(const BoardFile& board) {
    std::vector<TileSpot> tiles = Spots(board);
    // ids shrinks in step with tiles and keeps the original indices: removing pair (0, 2) of four
    // tiles leaves {1, 3}, so a following (0, 1) is recorded as (1, 3).
    std::vector<size_t> ids(tiles.size());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = i;
    std::vector<std::pair<size_t, size_t>> order;
    while (!tiles.empty()) {
        auto pair = FindLinkablePair(GridOf(tiles), tiles);
        if (!pair) return std::nullopt;
        order.emplace_back(ids[pair->first], ids[pair->second]);
        // The second index goes first because erasing it leaves a smaller first index valid.
        tiles.erase(tiles.begin() + static_cast<long>(pair->second));
        ids.erase(ids.begin() + static_cast<long>(pair->second));
        tiles.erase(tiles.begin() + static_cast<long>(pair->first));
        ids.erase(ids.begin() + static_cast<long>(pair->first));
    }
    return order;
}

namespace {

BoardFile Layout(const LevelShape& shape, std::mt19937& rng) {
    std::vector<Cell> cells;
    for (int y = 1; y <= kRows; ++y) {
        for (int x = 1; x <= kColumns; ++x) cells.push_back({x, y});
    }
    std::shuffle(cells.begin(), cells.end(), rng);
    const int tileCount = shape.pairs * 2;
    const int ground = std::min(tileCount - shape.stacked, kColumns * kRows);
    std::vector<int> kinds;
    for (int p = 0; p < shape.pairs; ++p) {
        // Kinds are dealt in whole pairs, so each occurs an even number of times; 8 pairs of 4
        // kinds give two pairs each.
        const int kind = 1 + p % shape.kinds;
        kinds.push_back(kind);
        kinds.push_back(kind);
    }
    std::shuffle(kinds.begin(), kinds.end(), rng);
    BoardFile board;
    for (int i = 0; i < tileCount; ++i) {
        // Ground tiles first, then stacked ones on cells already used.
        const Cell c = i < ground ? cells[static_cast<size_t>(i)] : cells[static_cast<size_t>(i - ground)];
        const int layer = i < ground ? 0 : 1;
        board.tiles.push_back({kinds[static_cast<size_t>(i)], fmt::format("tile_{}_{}_{}", c.x, c.y, layer), c.x, c.y, layer});
    }
    return board;
}

}  // namespace

BoardFile Generate(const LevelShape& shape, unsigned seed) {
    std::mt19937 rng(seed);
    // There is no attempt limit, so the shape must be one that some layout can clear. The stream
    // runs on between attempts, which gives each retry a new layout.
    for (;;) {
        BoardFile board = Layout(shape, rng);
        if (!SolveGreedy(board)) continue;
        const int pairs = shape.pairs;
        board.seconds = shape.seconds;
        // With 8 pairs and 158 seconds the three scores are 160, 160 + 790 = 950 and 320 + 1580 =
        // 1900.
        board.score1 = 20 * pairs;
        board.score2 = 20 * pairs + 20 * shape.seconds / 4;
        board.score3 = 40 * pairs + 20 * shape.seconds / 2;
        return board;
    }
}

std::vector<int> LinkupLevels(const std::string& levelTable, const std::string& rankTable) {
    std::vector<int> out;
    for (const std::string* table : {&levelTable, &rankTable}) {
        std::stringstream rows(*table);
        std::string row;
        while (std::getline(rows, row, '\r')) {
            std::vector<std::string> cells;
            std::stringstream fields(row);
            for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
            if (cells.size() < 3) continue;
            try {
                // Both conversions sit in the try, so a row whose type or level is not a number is
                // skipped whole.
                if (std::stoi(cells[1]) == 6) out.push_back(std::stoi(cells[2]));
            } catch (const std::exception&) {
                // header rows
            }
        }
    }
    return out;
}

}  // namespace Linkup
