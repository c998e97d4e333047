/*
 * Builds a match-3 board from lines of letters, reads it back in the same form, taps or swipes its
 * blocks and runs frames until play comes to rest. Maps list the highest row first, so both
 * reading and writing them flip the row order. Build has to come first, since it sets the board
 * that the queries and input calls use. After a move, Settle steps the world until AtRest has held
 * for several frames.
 */
#include "tests/match3/BoardFixture.h"

#include "match3/Eliminate_BlockMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_boardDemo.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScreenPoint.h"

#include <stdexcept>

namespace match3_test {

namespace {

// Used for rows and columns alike, so the board is taken as square.
constexpr int kN = Eliminate_GameData::MaxRow;

Eliminate_Grid Parse(const Map& map, int (*code)(char), int fallback) {
    Eliminate_Grid grid{};
    for (auto& row : grid) row.fill(fallback);
    for (size_t line = 0; line < map.size() && line < kN; ++line) {
        const int row = kN - 1 - static_cast<int>(line);
        for (int col = 0; col < kN && col < static_cast<int>(map[line].size()); ++col) grid[row][col] = code(map[line][col]);
    }
    return grid;
}

// Reverses BlockCode for 2001 to 2010. The signs for -1 and 0 do not survive a round trip, as
// BlockCode turns both into 0.
char Letter(int code) {
    switch (code) {
    case -1: return '#';
    case 0: return '.';
    case 2001: return 'B';
    case 2002: return 'G';
    case 2003: return 'O';
    case 2004: return 'P';
    case 2005: return 'R';
    case 2006: return 'h';
    case 2007: return 'v';
    case 2008: return 'a';
    case 2009: return 'c';
    case 2010: return 't';
    default: return '?';
    }
}

}  // namespace

int BlockCode(char c) {
    switch (c) {
    case 'B': return 2001;
    case 'G': return 2002;
    case 'O': return 2003;
    case 'P': return 2004;
    case 'R': return 2005;
    case 'h': return 2006;
    case 'v': return 2007;
    case 'a': return 2008;
    case 'c': return 2009;
    case 't': return 2010;
    default: return 0;
    }
}

// The digits run against the codes: '2' is 1005 and '1' is 1006.
int TerrainCode(char c) {
    switch (c) {
    case 'I': return 1001;
    case 'J': return 1002;
    case 'S': return 1003;
    case 'w': return 1004;
    case '2': return 1005;
    case '1': return 1006;
    case 'W': return 1007;
    case 'E': return 1008;
    default: return 0;
    }
}

BoardFixture::BoardFixture() : ui_(hw_.World()) {
    canvas_ = &hw_.World().CreateRoot("Canvas");
    canvas_->AddComponent<engine::ui::Canvas>();
    canvas_->AddComponent<engine::ui::CanvasScaler>();
}

eliminate_menu& BoardFixture::Build(const Map& blocks, const Map& terrain, int steps) {
    Map cells = blocks;
    for (auto& line : cells) {
        // Only '#' cuts a hole; '.' is a cell without a block. "#.B" gives cells 0, 1, 1 and
        // blocks 0, 0, 2001.
        for (char& c : line) c = c == '#' ? '0' : '1';
    }
    const Eliminate_Grid map = Parse(cells, [](char c) { return c == '1' ? 1 : 0; }, 0);
    eliminate_menu& menu = eliminate_boardDemo::BuildBoard(*canvas_, map, Parse(blocks, BlockCode, 0),
                                                           Parse(terrain, TerrainCode, 0));
    board_ = &menu;
    menu.MenuMgr->numberOfSteps = steps;
    menu.MenuMgr->targetList = {{2010, 5}};
    // AtRest is false while paused, so Settle would run to its time limit.
    menu.isPause = false;
    return menu;
}

eliminate_block* BoardFixture::At(int row, int col) const { return board_->BlockMgr->findBlock(row, col); }

// Throws with the position, so a wrong cell in a test is named instead of dereferencing null.
eliminate_block& BoardFixture::Need(int row, int col) const {
    eliminate_block* block = At(row, col);
    if (!block) throw std::runtime_error("no block at " + std::to_string(row) + "," + std::to_string(col));
    return *block;
}

int BoardFixture::Score() const { return board_->MenuMgr->score; }
int BoardFixture::StepsLeft() const { return board_->MenuMgr->numberOfSteps; }

Map BoardFixture::Codes() const {
    Map out;
    for (int row = kN - 1; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < kN; ++col) line += Letter(board_->CodeAt(row, col));
        out.push_back(line);
    }
    return out;
}

// Needs a full kN by kN map, as Codes returns. Checking two cells ahead in each direction is
// enough, because a run is met at its first cell. Letters other than the five colours break a run:
// "BBB" counts, "BhB" does not.
bool BoardFixture::HasReadyRun(const Map& codes) {
    auto colour = [&](int r, int c) {
        const char ch = codes[r][c];
        return ch == 'B' || ch == 'G' || ch == 'O' || ch == 'P' || ch == 'R' ? ch : '\0';
    };
    for (int r = 0; r < kN; ++r) {
        for (int c = 0; c < kN; ++c) {
            const char v = colour(r, c);
            if (!v) continue;
            if (c + 2 < kN && colour(r, c + 1) == v && colour(r, c + 2) == v) return true;
            if (r + 2 < kN && colour(r + 1, c) == v && colour(r + 2, c) == v) return true;
        }
    }
    return false;
}

void BoardFixture::Tap(int row, int col) { ASSERT_TRUE(ui_.Tap(Need(row, col).GetNode())); }

void BoardFixture::Swipe(int row, int col, engine::Vec2 delta) {
    const auto from = engine::ui::ScreenPointOf(Need(row, col).GetNode());
    ASSERT_TRUE(from.has_value());
    ui_.DragAt(*from, delta, 12, 3);
}

// One unfinished block is enough to say no; an empty block list counts as at rest.
bool BoardFixture::AtRest() const {
    const eliminate_menu& menu = *board_;
    if (!menu.EliminateMgr->getUseReset() || menu.isPropPause || menu.isPause || menu.TerrainMgr->anyClearing())
        return false;
    for (const auto& block : menu.blockList) {
        if (!block->isBlockClearComplete()) return false;
    }
    return true;
}

void BoardFixture::Settle(float maxSeconds) {
    // Gives the last input time to start something, or the untouched board would pass as settled.
    // These frames are not counted in maxSeconds.
    hw_.Frames(6);
    float waited = 0.0f;
    int calm = 0;
    // A busy frame resets the count, so a short lull between steps does not end the wait. Running
    // out of time returns silently; callers that need rest must check AtRest.
    while (waited < maxSeconds && calm < 3) {
        hw_.Frames(1);
        waited += kesh::test::HeadlessWorld::kFrame;
        calm = AtRest() ? calm + 1 : 0;
    }
}

}  // namespace match3_test
