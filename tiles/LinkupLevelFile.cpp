/*
 * Reads and writes the link-up board as comma-separated rows. `ParseBoardFile` cuts the text into
 * rows and cells, and a `Reader` converts them with range checks and keeps the reason for a
 * failure. The board is put into the result only after all rows have passed, so a caller sees
 * either a whole board or an error. Both writers share `WriteRows` and differ only in the row
 * ending, which must match the separator later given to the parser.
 */
#include "tiles/LinkupLevelFile.h"

#include "tiles/LinkJudge.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

namespace Linkup {

namespace {

constexpr const char* kScoreHeader = "评分等级,一星,二星,三星,关卡时间,关卡得分,关卡";
constexpr const char* kTileHeader = "ID,name,X,Y,Hierarchy";

// The loop runs one past the end so that the last piece is stored too: "a,b," gives "a", "b" and
// an empty piece, and empty text gives one empty piece. The views point into `text`, which must
// stay alive while they are used.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::optional<int> ReadInt(std::string_view cell, int lo, int hi) {
    while (!cell.empty() && IsSpace(cell.front())) cell.remove_prefix(1);
    while (!cell.empty() && IsSpace(cell.back())) cell.remove_suffix(1);
    // `from_chars` does not accept a plus sign, so one is dropped here.
    if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
    int value = 0;
    const char* end = cell.data() + cell.size();
    auto [ptr, ec] = std::from_chars(cell.data(), end, value);
    // `ptr != end` refuses trailing characters such as "12a", and a number too large for int comes
    // back as an error in `ec`.
    if (cell.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
    return value;
}

struct Reader {
    ParseResult result;

    bool Fail(std::string why) {
        result.error = std::move(why);
        return false;
    }

    bool Field(const std::vector<std::string_view>& row, size_t i, int lo, int hi, int& out, size_t r) {
        // Short rows are caught before the cell is indexed. Rows and fields in the messages count
        // from 0.
        if (i >= row.size()) return Fail(fmt::format("row {} has no field {}", r, i));
        auto v = ReadInt(row[i], lo, hi);
        if (!v) return Fail(fmt::format("row {} field {} is not a number in {}..{}", r, i, lo, hi));
        out = *v;
        return true;
    }

    bool ScoreRow(const std::vector<std::string_view>& row, bool readScore, BoardFile& b) {
        if (!Field(row, 1, 0, kMaxScore, b.score1, 1) || !Field(row, 2, 0, kMaxScore, b.score2, 1) ||
            !Field(row, 3, 0, kMaxScore, b.score3, 1) || !Field(row, 4, 0, kMaxSeconds, b.seconds, 1)) {
            return false;
        }
        // Without `readScore` fields 5 and 6 may be missing or hold anything, and the score and
        // level stay 0.
        if (!readScore) return true;
        return Field(row, 5, 0, kMaxScore, b.score, 1) && Field(row, 6, 0, 1 << 30, b.level, 1);
    }

    bool TileRowAt(const std::vector<std::string_view>& row, size_t r, BoardFile& b) {
        TileRow t;
        if (!Field(row, 0, 0, kMaxKind, t.kind, r) || !Field(row, 2, 1, kColumns, t.x, r) ||
            !Field(row, 3, 1, kRows, t.y, r) || !Field(row, 4, 0, kMaxLayer, t.layer, r)) {
            return false;
        }
        // Field 1 is known to exist, because fields 2 to 4 of this row have just been read.
        t.name = std::string(row[1]);
        b.tiles.push_back(std::move(t));
        return true;
    }
};

}  // namespace

ParseResult ParseBoardFile(std::string_view text, char rowEnd, bool readScore) {
    Reader reader;
    const std::vector<std::string_view> rows = Split(text, rowEnd);
    // Header, scores and tile header, then the piece after the last separator.
    if (rows.size() < 4) {
        reader.result.error = "too few rows";
        return std::move(reader.result);
    }
    BoardFile board;
    if (!reader.ScoreRow(Split(rows[1], ','), readScore, board)) return std::move(reader.result);
    // Stops before the last piece. Three leading rows and one ended tile row make five pieces, so
    // only r = 3 is read. In a CR LF file cut at CR, that last piece is the lone LF.
    for (size_t r = 3; r + 1 < rows.size(); ++r) {
        if (!reader.TileRowAt(Split(rows[r], ','), r, board)) return std::move(reader.result);
    }
    // More tiles than the board can stack means the file is not a board.
    if (board.tiles.size() > static_cast<size_t>(kColumns * kRows * (kMaxLayer + 1))) {
        // The limit is 6 * 8 * 16 = 768 rows, and blank rows count towards it.
        reader.result.error = "too many tiles";
        return std::move(reader.result);
    }
    reader.result.board = std::move(board);
    return std::move(reader.result);
}

namespace {

// A name is free text, but must not cut its row or cell.
std::string CellSafe(std::string name) {
    for (char& c : name) {
        // Both line characters are replaced, since either can be the row separator when the file
        // is read back.
        if (c == ',' || c == '\r' || c == '\n') c = '_';
    }
    return name;
}

std::string WriteRows(const BoardFile& b, const char* end, bool blanks) {
    std::string out;
    out += kScoreHeader;
    out += end;
    // The cells after the label must keep the order in which `ScoreRow` reads them.
    out += fmt::format("分数,{},{},{},{},{},{}", b.score1, b.score2, b.score3, b.seconds, b.score, b.level);
    out += end;
    out += kTileHeader;
    out += end;
    std::array<std::array<bool, kGridHeight>, kGridWidth> used{};
    for (const TileRow& t : b.tiles) {
        out += fmt::format("{},{},{},{},{}", t.kind, CellSafe(t.name), t.x, t.y, t.layer);
        out += end;
        // The row is written even when its position is off the board; only the marking is guarded,
        // because it indexes `used`.
        if (IsInner({t.x, t.y})) used[t.x][t.y] = true;
    }
    if (!blanks) return out;
    for (int y = 1; y <= kRows; ++y) {
        for (int x = 1; x <= kColumns; ++x) {
            // Blank rows read back as tiles of kind 0 and mark their cells as used, so writing a
            // parsed board again does not add them twice.
            if (used[x][y]) continue;
            out += fmt::format("0,a_blank,{},{},0", x, y);
            out += end;
        }
    }
    return out;
}

}  // namespace

std::string WriteResumeFile(const BoardFile& board) { return WriteRows(board, "\n", true); }

std::string WriteLevelFile(const BoardFile& board) { return WriteRows(board, "\r\n", true); }

std::string LevelResourcePath(int gameLevel) { return "SpeedLinkup/Data/Level" + std::to_string(gameLevel); }

}  // namespace Linkup
