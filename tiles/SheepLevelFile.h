#pragma once
// The tile-stack level file: LF rows (a CR before the LF is white space),
// fields cut at every comma, no quoting.
//   0  header
//   1  any, one-, two-, three-star score, three options for the number of kinds
//   2  header
//   3+ a card when field 0 is not 0: 1 name, 2 X, 3 Y, 4 layer, 5-7 x, y, z
//      (written as one quoted "x,y,z" cell; the quotes are dropped)
// A last row without a final LF is read too. Every number is range-checked
// here, and a level whose cards cannot be dealt in triples is refused.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sheep {

inline constexpr int kMaxKind = 16;     // card templates 1..16; 0 is never dealt
inline constexpr int kMaxLayer = 99;    // a revive puts cards at 101 and up, above every file layer
inline constexpr int kMaxGrid = 99;     // X and Y are kept, never used by a rule
inline constexpr int kMaxCards = 300;
inline constexpr int kMaxScore = 100000000;
inline constexpr float kBoardHalfWidth = 330.0f;  // local x of a card on the board
inline constexpr float kBoardBottom = -260.0f;     // local y, above the bar and the revive row
inline constexpr float kBoardTop = 400.0f;
inline constexpr float kMaxDepth = 1000.0f;

struct CardRow {
    int x = 0;
    int y = 0;
    int layer = 0;
    float px = 0, py = 0, pz = 0;  // local position on the board
};

struct LevelFile {
    int score1 = 0;
    int score2 = 0;
    int score3 = 0;
    std::array<int, 3> typeArr{3, 3, 3};  // options for the number of kinds
    std::vector<CardRow> cards;
};

struct ParseResult {
    std::optional<LevelFile> level;
    std::string error;  // why `level` is empty
};

ParseResult ParseLevelFile(std::string_view text);

// The packaged form: LF rows, the position as one quoted cell.
std::string WriteLevelFile(const LevelFile& level);

// "Sheep/Data/Level" + level: the text resource of a level.
std::string LevelResourcePath(int gameLevel);

}  // namespace Sheep
