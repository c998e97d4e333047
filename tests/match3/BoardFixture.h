#pragma once
// A match-3 board built from a cell map in a headless world, played through
// the event system (taps and swipes on the blocks' nodes) on the virtual
// clock. Maps list rows from the top (row 7) down to row 0.
//
// Blocks: B G O P R the five colours (2001-2005), h row special, v column
// special, a area special, c colour bomb, t target block, '.' an empty cell
// (its block waits above the board), '#' a hole.
// Terrain: '.' none, I ice (1001), 2 ice with two hits (1005), 1 ice with one
// hit (1006), J jelly, S stone, W rope, w rope with one hit, E exit.

#include "match3/eliminate_block.h"
#include "match3/eliminate_menu.h"
#include "platform/core/Ref.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace match3_test {

using Map = std::vector<std::string>;

// No three in a line and no swap that makes one.
inline const Map kNoMove = {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RBGOPRBG",
                            "PRBGOPRB", "OPRBGOPR", "GOPRBGOP", "BGOPRBGO"};
// kNoMove with row 0 one swap away from three blues: (0,2) with (0,3)
// clears (0,0), (0,1) and (0,2).
inline const Map kPlainThree = {"OPRBGOPR", "GOPRBGOP", "BGOPRBGO", "RBGOPRBG",
                                "PRBGOPRB", "OPRBGOPR", "GOPRBGOP", "BBOBRBGO"};

class BoardFixture : public ::testing::Test {
protected:
    BoardFixture();

    // The board, released to play, with `steps` steps and a target still open
    // (five target blocks), so the level is neither won nor lost meanwhile.
    eliminate_menu& Build(const Map& blocks, const Map& terrain = {}, int steps = 20);
    eliminate_menu& Board() const { return *board_; }

    eliminate_block* At(int row, int col) const;
    eliminate_block& Need(int row, int col) const;
    int Code(int row, int col) const { return board_->CodeAt(row, col); }
    int Score() const;
    int StepsLeft() const;
    // The codes as a map in the same notation (rows from the top).
    Map Codes() const;
    static bool HasReadyRun(const Map& codes);

    void Tap(int row, int col);
    // Presses the block and drags by `delta` screen pixels (y down), then releases.
    void Swipe(int row, int col, engine::Vec2 delta);
    // Runs until the board is at rest again (after at least a few frames).
    void Settle(float maxSeconds = 15.0f);
    bool AtRest() const;
    void Seconds(float s) { hw_.Seconds(s); }

    kesh::test::HeadlessWorld hw_;
    kesh::test::UiDriver ui_;
    engine::Node* canvas_ = nullptr;
    engine::Ref<eliminate_menu> board_;
};

int BlockCode(char c);
int TerrainCode(char c);

}  // namespace match3_test
