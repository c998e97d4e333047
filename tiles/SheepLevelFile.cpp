/*
 * Reads and writes the tile-stack level as comma-separated rows. `ParseLevelFile` takes the scores
 * from the second row and the cards from the fourth on, and passes each row to a helper that
 * returns nothing on success or the reason for refusing it. The first reason ends the parse, and
 * the partly filled level is dropped. Only a level with at least one card and a card count
 * divisible by three is returned.
 */
#include "tiles/SheepLevelFile.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace Sheep {

namespace {

// The remainder is stored even when it is empty, so the result has at least one piece; the parser
// relies on that when it reads `fields[0]`.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != at) continue;
        out.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    out.push_back(text.substr(start));
    return out;
}

// Quotes dropped, white space around the number ignored.
std::string Clean(std::string_view field) {
    // Quotes go wherever they stand. The quoted position "1,2,3" is cut at its commas, so its
    // first and last pieces each carry one stray quote.
    std::string out;
    for (char c : field) {
        if (c != '"') out.push_back(c);
    }
    const size_t first = out.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const size_t last = out.find_last_not_of(" \t\r\n");
    return out.substr(first, last - first + 1);
}

std::optional<int> Int(std::string_view field, int lo, int hi) {
    const std::string s = Clean(field);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole cleaned field must be used up, so "12a" is refused, and so is "+5", because
    // `from_chars` takes no plus sign.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<float> Float(std::string_view field, float lo, float hi) {
    const std::string s = Clean(field);
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // `from_chars` also reads "nan" and "inf". NaN would pass both range comparisons, since each
    // of them is false for it, so the finite test is needed.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v) || v < lo || v > hi) {
        return std::nullopt;
    }
    return v;
}

bool Blank(std::string_view row) { return Clean(row).empty(); }

std::optional<std::string> ReadScores(const std::vector<std::string_view>& f, LevelFile& level) {
    // Field 0 is only a label and is not read; fields 1 to 3 are the scores and 4 to 6 the options
    // for the number of kinds.
    if (f.size() < 7) return "row 2 needs 7 fields";
    const auto s1 = Int(f[1], 0, kMaxScore), s2 = Int(f[2], 0, kMaxScore), s3 = Int(f[3], 0, kMaxScore);
    if (!s1 || !s2 || !s3) return "a star score is not a number in 0.." + std::to_string(kMaxScore);
    level.score1 = *s1;
    level.score2 = *s2;
    level.score3 = *s3;
    for (size_t i = 0; i < 3; ++i) {
        const auto kinds = Int(f[4 + i], 1, kMaxKind);
        if (!kinds) return "a number of kinds is not in 1.." + std::to_string(kMaxKind);
        level.typeArr[i] = *kinds;
    }
    return std::nullopt;
}

std::optional<std::string> ReadCard(const std::vector<std::string_view>& f, LevelFile& level, size_t row) {
    const std::string where = "row " + std::to_string(row + 1) + ": ";
    // Five fields come before the position, and its three numbers make eight. The name in field 1
    // is not read.
    if (f.size() < 8) return where + "a card needs 8 fields";
    const auto x = Int(f[2], 0, kMaxGrid), y = Int(f[3], 0, kMaxGrid);
    if (!x || !y) return where + "X or Y is not in 0.." + std::to_string(kMaxGrid);
    const auto h = Int(f[4], 0, kMaxLayer);
    if (!h) return where + "the layer is not in 0.." + std::to_string(kMaxLayer);
    const auto px = Float(f[5], -kBoardHalfWidth, kBoardHalfWidth);
    const auto py = Float(f[6], kBoardBottom, kBoardTop);
    const auto pz = Float(f[7], -kMaxDepth, kMaxDepth);
    if (!px || !py || !pz) return where + "the position is not on the board";
    // The card is added only after all its fields have passed.
    level.cards.push_back({*x, *y, *h, *px, *py, *pz});
    return std::nullopt;
}

}  // namespace

ParseResult ParseLevelFile(std::string_view text) {
    std::vector<std::string_view> rows = Split(text, '\n');
    // The piece after the last LF is empty for a file that ends with one;
    // otherwise it is the last row, and it is read.
    if (!rows.empty() && Blank(rows.back())) rows.pop_back();
    // Three rows are the two headers and the scores. A file with just these gets through here and
    // is refused below for having no cards.
    if (rows.size() < 3) return {std::nullopt, "the file has no card rows"};
    LevelFile level;
    if (auto why = ReadScores(Split(rows[1], ','), level)) return {std::nullopt, *why};
    for (size_t r = 3; r < rows.size(); ++r) {
        // Blank rows between cards are allowed, including those that hold only a CR.
        if (Blank(rows[r])) continue;
        const auto fields = Split(rows[r], ',');
        const auto id = Int(fields[0], -kMaxScore, kMaxScore);
        if (!id) return {std::nullopt, "row " + std::to_string(r + 1) + ": field 1 is not a number"};
        // Any other number, even a negative one, marks a card. A row with 0 is skipped before its
        // remaining fields are looked at, so they may hold anything.
        if (*id == 0) continue;
        // Tested before adding, so 300 cards are accepted and the next card row is refused.
        if (level.cards.size() == static_cast<size_t>(kMaxCards)) return {std::nullopt, "more than 300 cards"};
        if (auto why = ReadCard(fields, level, r)) return {std::nullopt, *why};
    }
    if (level.cards.empty()) return {std::nullopt, "the file has no cards"};
    if (level.cards.size() % 3 != 0) {
        return {std::nullopt, std::to_string(level.cards.size()) + " cards cannot be dealt in threes"};
    }
    return {std::move(level), ""};
}

std::string WriteLevelFile(const LevelFile& level) {
    std::string out = "ID,score1,score2,score3,type1,type2,type3\n";
    out += fmt::format("分数,{},{},{},{},{},{}\n", level.score1, level.score2, level.score3, level.typeArr[0],
                       level.typeArr[1], level.typeArr[2]);
    out += "ID,name,X,Y,H,position\n";
    int id = 1;
    for (const CardRow& c : level.cards) {
        // Ids start at 1 because a row with id 0 would be skipped on reading. The floats are
        // written with enough digits to read back as the same values.
        out += fmt::format("{},card_{},{},{},{},\"{},{},{}\"\n", id, id - 1, c.x, c.y, c.layer, c.px, c.py, c.pz);
        ++id;
    }
    return out;
}

std::string LevelResourcePath(int gameLevel) { return "Sheep/Data/Level" + std::to_string(gameLevel); }

}  // namespace Sheep
