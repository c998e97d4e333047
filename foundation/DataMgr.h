#pragma once
// Packaged CSV tables. The cut is deliberately plain, and the tables are
// authored for it: rows end at every carriage return (a CR LF file leaves a
// line feed at the start of every row after the first, and the piece after
// the last CR is a row of its own), cells end at every comma, and quotes are
// ordinary characters. Nothing is trimmed.

#include "foundation/DataMgrScenes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

using CsvRow = std::vector<std::string>;
using CsvTable = std::vector<CsvRow>;

// Tables here; scene loading and device fitting come from DataMgrScenes.
class DataMgr : public DataMgrScenes {
public:
    // `name` is a resource path without extension ("Common/CSV/Common_Level").
    // Raises std::runtime_error when there is no such resource.
    static CsvTable ReadCSV(std::string_view name);
    static CsvTable SplitCSV(std::string_view text);

    // The loaders' convention: rows 0 and 1 are headers; a later row is used
    // only when its first cell reads as a 32-bit integer (white space around
    // it allowed, so the line feed of a CR LF row is fine). Other rows (the
    // trailing piece, blank or comment rows) are skipped.
    static void ForEachDataRow(const CsvTable& table, const std::function<void(const CsvRow&)>& use);
};
