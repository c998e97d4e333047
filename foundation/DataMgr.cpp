/*
 * Cuts a packaged text resource into rows and cells and feeds the usable rows to a loader's
 * callback; ReadCSV or SplitCSV makes the table that ForEachDataRow walks.
 */
#include "foundation/DataMgr.h"

#include "foundation/NumberMgr.h"
#include "platform/assets/Resources.h"

#include <stdexcept>

namespace {

std::vector<std::string> SplitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        // With no further separator, end is npos and substr clamps the huge length to the rest.
        // "a,,b" gives a, an empty piece and b; empty text gives one empty piece.
        pieces.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

}  // namespace

CsvTable DataMgr::SplitCSV(std::string_view text) {
    CsvTable table;
    for (const std::string& line : SplitAt(text, '\r')) table.push_back(SplitAt(line, ','));
    return table;
}

CsvTable DataMgr::ReadCSV(std::string_view name) {
    const auto text = engine::Resources::Get().LoadText(name);
    if (!text) throw std::runtime_error("no table resource \"" + std::string(name) + "\"");
    return SplitCSV(*text);
}

void DataMgr::ForEachDataRow(const CsvTable& table, const std::function<void(const CsvRow&)>& use) {
    for (size_t i = 2; i < table.size(); ++i) {
        int first = 0;
        if (table[i].empty() || !NumberMgr::TryParseInt(table[i][0], first)) continue;
        use(table[i]);
    }
}
