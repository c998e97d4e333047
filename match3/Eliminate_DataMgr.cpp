/*
 * Loads the block and terrain tables and the block atlas into static maps, and answers lookups by
 * type id or picture name. startLoadCSV has to run before the lookups, which otherwise find
 * nothing. Each table has its own completion flag, so a repeated start loads only what is still
 * missing. Pictures are found in two steps: the id gives the table row, and the row's image name
 * gives the sprite.
 */
#include "match3/Eliminate_DataMgr.h"

#include "foundation/NumberMgr.h"
#include "platform/core/Log.h"

#include <exception>

namespace {

using Eliminate_ObjectData::Eliminate_Data_Block;
using Eliminate_ObjectData::Eliminate_Data_Terrain;

// A short row reads its missing cells as empty, so a cut-off line gives
// false flags and zero counts instead of reading past the row.
std::string_view CellAt(const CsvRow& row, size_t index) {
    return index < row.size() ? std::string_view(row[index]) : std::string_view();
}

std::string TextAt(const CsvRow& row, size_t index) { return std::string(NumberMgr::Trim(CellAt(row, index))); }

// Cells are read by fixed position, so the column order of the table must match these indexes.
// Column 0 is the id, which ReadRows has already parsed.
Eliminate_Data_Block BlockRow(const CsvRow& row, int id) {
    Eliminate_Data_Block data;
    data.TypeID = id;
    data.Name = TextAt(row, 1);
    data.ImageName = TextAt(row, 2);
    data.IsNormal = NumberMgr::GetBool(CellAt(row, 3));
    data.IsTarget = NumberMgr::GetBool(CellAt(row, 4));
    data.IsClick = NumberMgr::GetBool(CellAt(row, 5));
    data.IsProp = NumberMgr::GetBool(CellAt(row, 6));
    data.TargetName = TextAt(row, 7);
    return data;
}

// Same scheme as BlockRow, with a column order of its own.
Eliminate_Data_Terrain TerrainRow(const CsvRow& row, int id) {
    Eliminate_Data_Terrain data;
    data.TypeID = id;
    data.Name = TextAt(row, 1);
    data.ImageName = TextAt(row, 2);
    data.IsMove = NumberMgr::GetBool(CellAt(row, 3));
    data.EliminateCount = NumberMgr::GetNewInt(CellAt(row, 4));
    data.isRetain = NumberMgr::GetBool(CellAt(row, 5));
    data.IsFluenceEliminate = NumberMgr::GetBool(CellAt(row, 6));
    data.IsTarget = NumberMgr::GetBool(CellAt(row, 7));
    data.IsHaveBlock = NumberMgr::GetBool(CellAt(row, 8));
    data.IsColor = NumberMgr::GetBool(CellAt(row, 9));
    return data;
}

// Lines 0 and 1 are headers. The flag is due as soon as the last line is
// reached, even when that line is skipped. A malformed cell stops the read
// at its row (the reader raises); a repeated id keeps the first row.
template <typename Row, typename Fill>
bool ReadRows(const CsvTable& table, std::map<int, Row>& out, const char* what, Fill fill) {
    bool complete = false;
    for (size_t line = 2; line < table.size(); ++line) {
        if (line + 1 == table.size()) complete = true;
        int id = 0;
        // Blank lines and lines whose id is no number are passed over without a message.
        if (table[line].empty() || !NumberMgr::TryParseInt(table[line][0], id)) continue;
        if (out.count(id) != 0) {
            engine::Log::Error(std::string(what) + ": type " + std::to_string(id) + " is listed twice; the first row stays");
            continue;
        }
        // The row is built before it goes into the map, so a cell that raises leaves no
        // half-filled entry.
        out.emplace(id, fill(table[line], id));
    }
    return complete;
}

template <typename Reader>
void LoadTable(const char* path, bool& flag, Reader read) {
    try {
        // If the read raises, the assignment does not happen and the flag stays false. Rows read
        // up to then remain, so a second try logs them as repeated and goes on to the others.
        flag = read(DataMgr::ReadCSV(path));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(path) + ": " + e.what());
    }
}

}  // namespace

bool Eliminate_DataMgr::ReadTerrainRows(const CsvTable& table, std::map<int, Eliminate_Data_Terrain>& out) {
    return ReadRows(table, out, kTerrainTable, TerrainRow);
}

bool Eliminate_DataMgr::ReadBlockRows(const CsvTable& table, std::map<int, Eliminate_Data_Block>& out) {
    return ReadRows(table, out, kBlockTable, BlockRow);
}

void Eliminate_DataMgr::startLoadCSV() {
    if (!BlockPacker) BlockPacker = engine::SpriteLibrary::Get().Atlas(kAtlasPath);
    if (!CSVComplete[0]) setTerrainDic();
    if (!CSVComplete[1]) setBlockDic();
}

void Eliminate_DataMgr::setTerrainDic() {
    LoadTable(kTerrainTable, CSVComplete[0], [](const CsvTable& t) { return ReadTerrainRows(t, TerrainDic); });
}

void Eliminate_DataMgr::setBlockDic() {
    LoadTable(kBlockTable, CSVComplete[1], [](const CsvTable& t) { return ReadBlockRows(t, BlockDic); });
}

const Eliminate_Data_Block* Eliminate_DataMgr::FindBlockRow(int type) {
    auto it = BlockDic.find(type);
    return it == BlockDic.end() ? nullptr : &it->second;
}

void Eliminate_DataMgr::GetBlock(int type, Eliminate_BlockData& data) {
    const Eliminate_Data_Block* row = FindBlockRow(type);
    // An unknown type leaves `data` as it was, so a block keeps its former row; GetTerrain returns
    // a blank record instead.
    if (!row) return;
    // The cast picks the table part of the record, so the row can be assigned to it directly.
    static_cast<Eliminate_Data_Block&>(data) = *row;
}

Eliminate_TerrainData Eliminate_DataMgr::GetTerrain(int type) {
    Eliminate_TerrainData data;
    auto it = TerrainDic.find(type);
    if (it == TerrainDic.end()) {
        // The board cannot show this id: a blank record hides the terrain.
        engine::Log::Error(std::string(kTerrainTable) + ": no row for terrain " + std::to_string(type));
        return data;
    }
    static_cast<Eliminate_Data_Terrain&>(data) = it->second;
    return data;
}

Eliminate_DataMgr::SpritePtr Eliminate_DataMgr::GetSprite(std::string_view name) {
    // The map compares string_view directly, so a hit builds no string.
    if (auto it = EliminateBlockDic.find(name); it != EliminateBlockDic.end()) return it->second;
    if (!BlockPacker) return nullptr;
    // The atlas is searched from the start by name; the cache above spares later calls this walk.
    for (const auto& sprite : BlockPacker->Sprites()) {
        if (sprite->name == name) {
            EliminateBlockDic.emplace(std::string(name), sprite);
            return sprite;
        }
    }
    return nullptr;  // not cached: looked up again next time
}

Eliminate_DataMgr::SpritePtr Eliminate_DataMgr::GetBlockSprite(int type) {
    // Lower ids, such as 0 for an empty cell, have no block picture and are no error. From 2001
    // on, a missing row is logged.
    if (type < 2001) return nullptr;
    const Eliminate_Data_Block* row = FindBlockRow(type);
    if (!row) {
        engine::Log::Error(std::string(kBlockTable) + ": no row for block " + std::to_string(type));
        return nullptr;
    }
    return GetSprite(row->ImageName);
}

// Gives the picture named in the TargetName column. Unlike GetBlockSprite, it says nothing when
// the row is missing.
Eliminate_DataMgr::SpritePtr Eliminate_DataMgr::GetTargetSprite(int type) {
    if (type < 2001) return nullptr;
    const Eliminate_Data_Block* row = FindBlockRow(type);
    return row ? GetSprite(row->TargetName) : nullptr;
}

Eliminate_DataMgr::SpritePtr Eliminate_DataMgr::GetTerrainSprite(int type) {
    // Terrain ids start at 1001; a smaller one means no picture.
    if (type < 1001) return nullptr;
    auto it = TerrainDic.find(type);
    return it == TerrainDic.end() ? nullptr : GetSprite(it->second.ImageName);
}

Eliminate_DataMgr::SpritePtr Eliminate_DataMgr::GetEliminateBG(const std::string& name) {
    // A stored null also counts as found, so a missing background is looked for only once.
    if (auto it = EliminateBGDic.find(name); it != EliminateBGDic.end()) return it->second;
    SpritePtr sprite = engine::SpriteLibrary::Get().Loose("Eliminate/Sprite/png_background/" + name);
    EliminateBGDic.emplace(name, sprite);  // a missing picture is remembered as none
    return sprite;
}

void Eliminate_DataMgr::ResetProcessState() {
    BlockPacker.reset();
    EliminateBGDic.clear();
    EliminateBlockDic.clear();
    TerrainDic.clear();
    BlockDic.clear();
    // The flags must fall together with the maps, or startLoadCSV would take the emptied tables
    // for loaded.
    CSVComplete = {false, false};
}
