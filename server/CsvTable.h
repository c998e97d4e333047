#pragma once
// Reads the packaged CSV tables with exactly the client's cutting rules, so
// that both sides agree on every row: rows end at CR only (a LF becomes part
// of the next row's first cell), cells end at every comma, nothing is quoted.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class CsvError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using CsvRow = std::vector<std::string>;

// [hearts, gold, diamonds]
using RewardList = std::array<int, 3>;

class CsvTable {
public:
    static CsvTable Parse(std::string_view text);

    const std::vector<CsvRow>& Rows() const { return rows_; }

    // Data rows: from row 2 on, only those whose first cell is an integer.
    // Each entry keeps its row index for error messages.
    std::vector<std::pair<size_t, const CsvRow*>> DataRows() const;

private:
    std::vector<CsvRow> rows_;
};

// True when the cell is white space, an optional sign, digits, white space,
// and fits 32 bits: the test that decides whether a row is used.
bool IsIntegerCell(std::string_view cell);

// Trimmed decimal 32-bit integer; empty gives 0; anything else throws.
int ParseIntCell(std::string_view cell);

// Same reading, but empty or bad text gives nothing (request fields).
std::optional<int> TryParseInt(std::string_view text);

// True only when the number is 0; empty is false.
bool ParseFlagCell(std::string_view cell);

// "idx~val;idx~val" with idx 0..2; empty gives [0, 0, 0].
RewardList ParseRewardCell(std::string_view cell);

std::string_view TrimSpace(std::string_view text);

}  // namespace server
