/*
 * Converts between the hand-edited text of a level and MapData. Parse goes line by line: a keyword
 * line sets a value or opens a grid, and the next eight non-blank lines fill that grid. The
 * finished level then takes the same check as a level file. Write lays a level out in the same
 * form. Both directions share two character tables in which the position gives the id, so
 * reordering them changes the meaning of existing texts.
 */
#include "match3/Eliminate_LevelText.h"

#include <sstream>
#include <vector>

namespace Eliminate_LevelText {
namespace {

using Eliminate_Save::MapData;
using Eliminate_Save::ReadResult;

constexpr std::string_view kBlocks = "BGOPRhvact";   // 2001 + index
constexpr std::string_view kTerrain = "IJSw21WE";    // 1001 + index

ReadResult<MapData> Refuse(int line, const std::string& why) {
    return {std::nullopt, "line " + std::to_string(line) + ": " + why};
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
    return s.substr(start);
}

}  // namespace

// The range test keeps the index within the ten characters: 2003 gives index 2, 'O', while 0 or an
// id outside the range gives '.'.
char BlockChar(int id) { return id >= 2001 && id <= 2010 ? kBlocks[id - 2001] : '.'; }
char TerrainChar(int id) { return id >= 1001 && id <= 1008 ? kTerrain[id - 1001] : '.'; }

ReadResult<MapData> Parse(std::string_view text) {
    MapData level;
    level.mapList.assign(Eliminate_Save::kCells, 0);
    level.typeList.assign(Eliminate_Save::kCells, 0);
    level.terrainList.assign(Eliminate_Save::kCells, 0);
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0, boardRows = -1, terrainRows = -1;
    // Points at boardRows or terrainRows, which count the rows read so far. Their -1 means the
    // keyword has not appeared yet, so a second "board" or "terrain" is refused as an unknown
    // line.
    int* rows = nullptr;  // the grid being read, if any
    bool steps = false, targets = false;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(raw);
        // Blank lines are skipped between grid rows too and do not count as rows. A leading '#' is
        // a comment only while no grid is set, since in a board row it is a hole.
        if (line.empty() || line[0] == '#' && rows == nullptr) continue;
        if (rows && *rows < 8) {
            if (line.size() != 8) return Refuse(lineNo, "a row needs 8 cells");
            // The top row is written first but stored last: the first grid line is row 7, so its
            // first cell goes to index 56.
            const int row = 7 - *rows;
            for (int col = 0; col < 8; ++col) {
                const char c = line[col];
                const int i = row * 8 + col;
                if (rows == &boardRows) {
                    const size_t k = kBlocks.find(c);
                    if (c != '#' && c != '.' && k == std::string_view::npos) return Refuse(lineNo, std::string("unknown block '") + c + "'");
                    // A hole and a '.' both get type 0; mapList tells them apart, with 0 for the
                    // hole.
                    level.mapList[i] = c == '#' ? 0 : 1;
                    level.typeList[i] = k == std::string_view::npos ? 0 : static_cast<int>(2001 + k);
                } else {
                    const size_t k = kTerrain.find(c);
                    if (c != '.' && k == std::string_view::npos) return Refuse(lineNo, std::string("unknown terrain '") + c + "'");
                    level.terrainList[i] = k == std::string_view::npos ? 0 : static_cast<int>(1001 + k);
                }
            }
            ++*rows;
            continue;
        }
        rows = nullptr;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "steps") {
            if (!(words >> level.numberOfSteps)) return Refuse(lineNo, "steps needs a number");
            steps = true;
        } else if (key == "targets") {
            words >> level.eliminateType;
            targets = true;
        } else if (key == "stars") {
            level.scoreList.assign(3, 0);
            if (!(words >> level.scoreList[0] >> level.scoreList[1] >> level.scoreList[2])) return Refuse(lineNo, "stars needs three numbers");
        } else if (key == "board" && boardRows < 0) {
            boardRows = 0;
            rows = &boardRows;
        } else if (key == "terrain" && terrainRows < 0) {
            terrainRows = 0;
            rows = &terrainRows;
        } else {
            return Refuse(lineNo, "unknown line '" + line + "'");
        }
        std::string extra;
        // Leftover words are refused, so "steps 20 30" or a target list broken by a space does not
        // pass in part.
        if (key != "board" && key != "terrain" && words >> extra) return Refuse(lineNo, "unexpected '" + extra + "'");
    }
    if (boardRows != 8) return Refuse(lineNo, "the board needs 8 rows");
    // A count of -1 is accepted: without a terrain grid the list stays all zero.
    if (terrainRows >= 0 && terrainRows != 8) return Refuse(lineNo, "the terrain needs 8 rows");
    if (!steps || !targets) return Refuse(lineNo, "steps and targets are required");
    // The game's own check decides what a level may be.
    auto checked = Eliminate_Save::ReadLevel(Eliminate_Save::WriteLevel(level));
    if (!checked.value) checked.error = "level refused: " + checked.error;
    return checked;
}

std::string Write(const MapData& level) {
    std::string out = "steps " + std::to_string(level.numberOfSteps) + "\ntargets " + level.eliminateType + "\nstars";
    for (int s : level.scoreList) out += " " + std::to_string(s);
    out += "\nboard\n";
    for (int row = 7; row >= 0; --row) {
        for (int col = 0; col < 8; ++col) {
            const int i = row * 8 + col;
            // The map decides first, so a hole is written as '#' whatever type is stored for it.
            out += level.mapList[i] == 0 ? '#' : BlockChar(level.typeList[i]);
        }
        out += '\n';
    }
    out += "terrain\n";
    for (int row = 7; row >= 0; --row) {
        for (int col = 0; col < 8; ++col) out += TerrainChar(level.terrainList[row * 8 + col]);
        out += '\n';
    }
    return out;
}

}  // namespace Eliminate_LevelText
