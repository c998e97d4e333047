/*
 * Cuts table text into rows and cells, and turns single cells into numbers, flags and rewards.
 * Parse only splits; DataRows then picks the usable rows, and the cell parsers run when a caller
 * asks for a value. The integer readers share ReadDecimal, so they agree on what a number is and
 * differ only in how they treat empty or bad text.
 */
#include "server/CsvTable.h"

#include <charconv>
#include <limits>

namespace server {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Keeps empty parts: "a,,b" gives three, and empty text gives one empty part, so the result always
// has an element.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Optional sign then digits only, within 32 bits.
std::optional<int> ReadDecimal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    size_t digitsAt = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // A sign alone is no number.
    if (digitsAt == text.size()) return std::nullopt;
    for (size_t i = digitsAt; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    // from_chars takes no '+': skip it; keep '-'.
    std::string_view number = text[0] == '+' ? text.substr(1) : text;
    // Parsed as 64 bits so that 2147483648 is read whole and then refused by the range test;
    // longer numbers already fail in from_chars.
    long long value = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size()) return std::nullopt;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

std::string_view TrimSpace(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

CsvTable CsvTable::Parse(std::string_view text) {
    CsvTable table;
    // In "1,2\r\n3,4" the second row's first cell is "\n3"; trimming lets it still pass as an
    // integer.
    for (const std::string& line : Split(text, '\r')) {
        table.rows_.push_back(Split(line, ','));
    }
    return table;
}

// The pointers lead into this table's rows, so the table must outlive the result.
std::vector<std::pair<size_t, const CsvRow*>> CsvTable::DataRows() const {
    std::vector<std::pair<size_t, const CsvRow*>> used;
    // Rows 0 and 1 are skipped even when they start with an integer.
    for (size_t i = 2; i < rows_.size(); ++i) {
        if (!rows_[i].empty() && IsIntegerCell(rows_[i][0])) used.emplace_back(i, &rows_[i]);
    }
    return used;
}

bool IsIntegerCell(std::string_view cell) { return ReadDecimal(TrimSpace(cell)).has_value(); }

std::optional<int> TryParseInt(std::string_view text) { return ReadDecimal(TrimSpace(text)); }

int ParseIntCell(std::string_view cell) {
    const std::string_view trimmed = TrimSpace(cell);
    if (trimmed.empty()) return 0;
    const std::optional<int> value = ReadDecimal(trimmed);
    if (!value) throw CsvError("not a 32-bit integer: \"" + std::string(cell) + "\"");
    return *value;
}

bool ParseFlagCell(std::string_view cell) {
    // Tested first because ParseIntCell reads empty as 0, which would make an empty cell true.
    if (TrimSpace(cell).empty()) return false;
    return ParseIntCell(cell) == 0;
}

RewardList ParseRewardCell(std::string_view cell) {
    RewardList reward{0, 0, 0};
    const std::string_view trimmed = TrimSpace(cell);
    if (trimmed.empty()) return reward;
    // "0~5;2~10" gives [5, 0, 10]. A repeated index keeps its last value, and a trailing ';'
    // leaves an empty element, which throws below.
    for (const std::string& element : Split(trimmed, ';')) {
        const std::vector<std::string> parts = Split(element, '~');
        // Parts after a second '~' are ignored.
        if (parts.size() < 2) throw CsvError("reward element without '~': \"" + element + "\"");
        const int index = ParseIntCell(parts[0]);
        if (index < 0 || index > 2) throw CsvError("reward index outside 0-2: \"" + element + "\"");
        reward[static_cast<size_t>(index)] = ParseIntCell(parts[1]);
    }
    return reward;
}

}  // namespace server
