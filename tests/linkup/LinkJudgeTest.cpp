// The path judge on small pictures of the board: '#' a tile in the way, '.'
// empty, 'A' and 'B' the pair (A tapped first). Rows top to bottom, y 1..8.

#include "tiles/LinkJudge.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

using namespace Linkup;

namespace {

struct Board {
    OccupancyGrid grid = OccupancyGrid::Empty();
    Cell a, b;
};

// Text positions count from 0 and cells from 1, so the character at index 0 of the first row is
// cell (1, 1). The ring around the board (columns 0 and 7, rows 0 and 9) is never set and stays
// open for paths. A row that is too short throws from at().
Board Parse(const std::array<const char*, kRows>& rows) {
    Board board;
    for (int y = 1; y <= kRows; ++y) {
        const std::string row = rows[static_cast<size_t>(y - 1)];
        for (int x = 1; x <= kColumns; ++x) {
            const char c = row.at(static_cast<size_t>(x - 1));
            if (c == '.') continue;
            // A and B occupy their cells like any other tile, so the judge has to cope with taken
            // end points.
            board.grid.Set(x, y, 1);
            if (c == 'A') board.a = {x, y};
            if (c == 'B') board.b = {x, y};
        }
    }
    return board;
}

// A path with one turn keeps its corner in near2 and leaves near1 unused; a path with two turns
// fills near1 on the first tile's side and near2 on the second's.
struct PathCase {
    const char* name;
    std::array<const char*, kRows> rows;
    std::optional<LinkType> type;  // nothing: refused
    Cell near1{}, near2{};        // expected corners (only where they matter)
    bool force = false;
};

// In "right before left", A is (3,2) and B (3,4). Columns 4 to 6 are blocked in row 3, so the walk
// ends in ring column 7; column 0 would also do but comes later. In "down before up", row 3 is
// blocked between the pair and row 4 is open, giving (2,4) and (5,4), although ring row 0 would
// link them too.
const PathCase kCases[] = {
    {"neighbours in a row",
     {"AB....", "######", "######", "######", "######", "######", "######", "######"},
     LinkType::Straight},
    {"one column, empty between",
     {"#A####", "#.####", "#.####", "#B####", "######", "######", "######", "######"},
     LinkType::Straight},
    {"one column blocked, U through the right column",
     {"######", "##A.##", "###.##", "##B.##", "######", "######", "######", "######"},
     LinkType::TwoTurns, {4, 2}, {4, 4}},
    {"one turn prefers the first tile's column and second's row",
     {"A.....", ".....B", "######", "######", "######", "######", "######", "######"},
     LinkType::OneTurn, {}, {1, 2}},
    {"one turn at the other corner when the first is taken",
     {"A.....", "#....B", "######", "######", "######", "######", "######", "######"},
     LinkType::OneTurn, {}, {6, 1}},
    {"two turns walk right before left",
     {"######", "..A...", "######", "..B...", "######", "######", "######", "######"},
     LinkType::TwoTurns, {7, 2}, {7, 4}},
    {"two turns walk down before up",
     {"#.##.#", "#A##B#", "#.##.#", "#....#", "######", "######", "######", "######"},
     LinkType::TwoTurns, {2, 4}, {5, 4}},
    {"around the top edge of the board",
     {"A####B", "######", "######", "######", "######", "######", "######", "######"},
     LinkType::TwoTurns, {1, 0}, {6, 0}},
    {"around the left edge of the board",
     {"A#####", "######", "######", "######", "######", "######", "######", "B#####"},
     LinkType::TwoTurns, {0, 1}, {0, 8}},
    {"corner to corner across the board (edges)",
     {"A#####", "######", "######", "######", "######", "######", "######", "#####B"},
     std::nullopt},
    {"three turns needed: refused",
     {"######", "#A.###", "####.#", "#..B.#", "######", "######", "######", "######"},
     std::nullopt},
    {"walled in: refused",
     {"######", "#A####", "######", "####B#", "######", "######", "######", "######"},
     std::nullopt},
    {"force link: straight through tiles",
     {"A####B", "######", "######", "######", "######", "######", "######", "######"},
     LinkType::Straight, {}, {}, true},
    {"force link: one turn at the first tile's column",
     {"A#####", "######", "######", "###B##", "######", "######", "######", "######"},
     LinkType::OneTurn, {}, {1, 4}, true},
};

class PathTable : public ::testing::TestWithParam<PathCase> {};

}  // namespace

TEST_P(PathTable, JudgesThePair) {
    const PathCase& c = GetParam();
    const Board board = Parse(c.rows);
    const auto path = FindLink(board.grid, board.a, board.b, kTapRules(c.force));
    // Checked with ASSERT so that the type is read only when both sides have one; refused cases
    // end at the return below.
    ASSERT_EQ(path.has_value(), c.type.has_value());
    if (!path) return;
    EXPECT_EQ(path->type, *c.type);
    if (path->type == LinkType::TwoTurns) EXPECT_EQ(path->near1, c.near1);
    if (path->type != LinkType::Straight) EXPECT_EQ(path->near2, c.near2);
}

// Test names may hold only letters, digits and underscores, so "one column, empty between" becomes
// "one_column__empty_between". Two case names must still differ after that replacement.
INSTANTIATE_TEST_SUITE_P(Grids, PathTable, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // The cast matters: isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

TEST(LinkJudge, TheSameCellNeverLinksWithItself) {
    const OccupancyGrid grid = OccupancyGrid::Empty();
    // Even a force link, which passes through tiles, does not join a cell to itself.
    EXPECT_FALSE(FindLink(grid, {3, 3}, {3, 3}, kTapRules(true)));
    EXPECT_FALSE(FindLink(grid, {0, 3}, {3, 3})) << "ring cells hold no tiles";
}

TEST(LinkJudge, TheScanWantsEmptyCornersEvenWithAForceLinkPending) {
    // A is (2,2) and B (4,4), and both possible corners, (2,4) and (4,2), hold tiles. A tap with a
    // force link passes over them; the scan does not.
    Board board = Parse({"######", "#A####", "######", "###B##", "######", "######", "######", "######"});
    EXPECT_TRUE(FindLink(board.grid, board.a, board.b, kTapRules(true)));
    EXPECT_FALSE(FindLink(board.grid, board.a, board.b, kScanRules(true)));
}

TEST(LinkJudge, DeadBoardScanFindsTheFirstTopPairInOrder) {
    // Two 5s side by side, two 7s in a row further on; a 5 covered by a 3.
    const std::vector<TileSpot> tiles = {
        {1, 1, 0, 7}, {2, 1, 0, 5}, {3, 1, 0, 5}, {1, 2, 0, 7}, {4, 4, 0, 5}, {4, 4, 1, 3},
    };
    const auto pair = FindLinkablePair(GridOf(tiles), tiles);
    ASSERT_TRUE(pair);
    // The result holds indices into the list. The 5s at 1 and 2 could link as well, but the 7 at
    // index 0 is tried first and finds its partner directly below it, at index 3.
    EXPECT_EQ(*pair, (std::pair<size_t, size_t>{0, 3}));
    EXPECT_FALSE(IsTopTile(tiles, 4));
    EXPECT_TRUE(IsTopTile(tiles, 5));

    // The lower 1 is covered by the upper one, which leaves one free 1 and one free 2.
    const std::vector<TileSpot> dead = {{1, 1, 0, 1}, {1, 1, 1, 1}, {3, 3, 0, 2}};
    EXPECT_FALSE(FindLinkablePair(GridOf(dead), dead)) << "a kind under itself is not a pair";
    EXPECT_FALSE(FindLinkablePair(GridOf({}), {}));
}
