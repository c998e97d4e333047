// The packaged CSV tables: the input is up to four tables cut at NUL bytes
// (chapters, levels, challenge levels, props; a missing one is the shipped
// table). The client's loaders read them as resources, and the server's
// validator reads the same texts.

#include "foundation/CommonCsv.h"
#include "foundation/DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "fuzz/FuzzSupport.h"
#include "server/GameTables.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::array<const char*, 4> kTables = {"Common/CSV/Common_BigLevel", "Common/CSV/Common_Level",
                                                "Common/CSV/Common_RankLevel", "Common/CSV/Common_PropTable"};

const std::string& ShippedTable(size_t index) {
    static const std::array<std::string, 4> texts = [] {
        std::array<std::string, 4> out;
        for (size_t i = 0; i < kTables.size(); ++i) {
            std::ifstream in(std::string(KESH_SOURCE_ASSETS) + "/" + kTables[i] + ".csv", std::ios::binary);
            out[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }();
    return texts[index];
}

std::array<std::string, 4> CutTables(std::string_view input) {
    std::array<std::string, 4> tables;
    size_t index = 0;
    size_t start = 0;
    while (index + 1 < tables.size()) {
        const size_t end = input.find('\0', start);
        if (end == std::string_view::npos) break;
        tables[index++] = std::string(input.substr(start, end - start));
        start = end + 1;
    }
    tables[index++] = std::string(input.substr(start));
    for (; index < tables.size(); ++index) tables[index] = ShippedTable(index);
    return tables;
}

void LoadOnClient(const std::array<std::string, 4>& tables) {
    for (size_t i = 0; i < tables.size(); ++i) kesh::fuzz::WriteResource(kTables[i], ".csv", tables[i]);
    LevelDataMgr::Reset();
    CommonCsv::Reset();
    // A refused table raises; that is the loaders' documented answer.
    try {
        LevelDataMgr::StartLoadLevel();
    } catch (const std::exception&) {
    }
    try {
        CommonCsv::StartLoadCSV();
    } catch (const std::exception&) {
    }
    (void)DataMgr::SplitCSV(tables[1]);
}

void LoadOnServer(const std::array<std::string, 4>& tables) {
    try {
        (void)server::GameTables::FromTexts(tables[0], tables[1], tables[2], tables[3]);
    } catch (const server::TableError&) {
    } catch (const server::CsvError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kesh::fuzz::SharedWorld();
    const auto tables = CutTables(kesh::fuzz::AsText(data, size));
    LoadOnClient(tables);
    LoadOnServer(tables);
    return 0;
}
