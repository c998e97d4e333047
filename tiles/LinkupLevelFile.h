#pragma once
// The link-up board file: the packaged level files (rows ended by CR LF) and
// the resume file written after every link (rows ended by LF). Both share one
// row layout:
//   0  header
//   1  "分数", one-, two-, three-star score, seconds, score so far, level
//   2  header "ID,name,X,Y,Hierarchy"
//   3+ one tile a row: kind, name, X, Y, layer (kind 0 marks an empty cell)
// The piece after the last row separator is never read, so a file must end
// with one. Every number is range-checked here, before anything indexes by it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Linkup {

inline constexpr int kMaxKind = 10;   // tile kinds 1..10; 0 is the blank marker
inline constexpr int kMaxLayer = 15;  // a layer shifts a tile 8 px, so more would leave its cell
inline constexpr int kMaxSeconds = 3600;
inline constexpr int kMaxScore = 100000000;
inline constexpr const char* kResumeFileName = "SpeedLinkup.csv";

struct TileRow {
    int kind = 0;
    std::string name;
    int x = 0;
    int y = 0;
    int layer = 0;
};

struct BoardFile {
    int score1 = 0;
    int score2 = 0;
    int score3 = 0;
    int seconds = 0;
    int score = 0;  // only a resume file's is used
    int level = 0;  // only a resume file's is used
    std::vector<TileRow> tiles;
};

struct ParseResult {
    std::optional<BoardFile> board;
    std::string error;  // why `board` is empty
};

// Rows cut at `rowEnd` ('\r' for level files, '\n' for the resume file);
// white space around a number (the LF after a CR) is ignored. `readScore`
// also requires the score and level fields (a resume file).
ParseResult ParseBoardFile(std::string_view text, char rowEnd, bool readScore);

// The resume file's text: header, scores, header, `tiles` in order, then a
// blank row for every inner cell without a tile, top row first.
std::string WriteResumeFile(const BoardFile& board);

// A level file's text with CR LF rows and blank rows (what the generator packages).
std::string WriteLevelFile(const BoardFile& board);

// "SpeedLinkup/Data/Level" + level: the text resource of a level.
std::string LevelResourcePath(int gameLevel);

}  // namespace Linkup
