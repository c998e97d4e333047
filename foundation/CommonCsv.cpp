/*
 * Loads the prop table into two static maps and answers lookups from them. Until StartLoadCSV has
 * run, the getters find nothing. It passes each data row through ReadProp, then files the record
 * by id when its key cell is empty and by key otherwise. The getters return copies, so callers
 * cannot alter the maps through them.
 */
#include "foundation/CommonCsv.h"

#include "foundation/DataMgr.h"
#include "foundation/NumberMgr.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

constexpr const char* kPropTable = "Common/CSV/Common_PropTable";

CommonCsv::GamePropData ReadProp(const CsvRow& row) {
    // row[0] is there to be named in the message, since ForEachDataRow passes on no row without
    // cells.
    if (row.size() < 7) {
        throw std::out_of_range(fmt::format("{}: row {} has {} cells, needs 7", kPropTable, row[0], row.size()));
    }
    CommonCsv::GamePropData data;
    data.id = NumberMgr::GetNewInt(row[0]);
    data.game_id = NumberMgr::GetNewInt(row[1]);
    data.item_name = row[2];
    data.introduce = row[3];
    data.isUse = NumberMgr::GetBool(row[4]);
    data.imageName = row[5];
    data.key = row[6];  // as cut: only a zero-length cell makes a game prop
    return data;
}

}  // namespace

void CommonCsv::StartLoadCSV() {
    if (!PropData.empty()) return;
    DataMgr::ForEachDataRow(DataMgr::ReadCSV(kPropTable), [](const CsvRow& row) {
        GamePropData data = ReadProp(row);
        if (data.key.empty()) {
            const int id = data.id;
            if (!PropData.emplace(id, std::move(data)).second) {
                throw std::invalid_argument(fmt::format("{}: prop id {} appears twice", kPropTable, id));
            }
        } else {
            // Copied before the move, which may leave data.key empty while the message still needs
            // it.
            const std::string key = data.key;
            if (!SystemPropData.emplace(key, std::move(data)).second) {
                throw std::invalid_argument(fmt::format("{}: item key \"{}\" appears twice", kPropTable, key));
            }
        }
    });
}

CommonCsv::GamePropData CommonCsv::GetGamePropData(int type) {
    // A find, not operator[], which would insert an empty record for an unknown id and so make
    // StartLoadCSV take the table as loaded.
    auto it = PropData.find(type);
    return it == PropData.end() ? GamePropData{} : it->second;
}

CommonCsv::GamePropData CommonCsv::GetSystemPropData(const std::string& type) {
    auto it = SystemPropData.find(type);
    return it == SystemPropData.end() ? GamePropData{} : it->second;
}

void CommonCsv::Reset() {
    PropData.clear();
    SystemPropData.clear();
}
