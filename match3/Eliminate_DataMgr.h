#pragma once
// The match-3 tables (block and terrain types) and the pictures of the block
// atlas. Loaded once per process; scene reloads keep them.

#include "foundation/DataMgr.h"
#include "match3/Eliminate_BlockData.h"
#include "match3/Eliminate_ObjectData.h"
#include "match3/Eliminate_TerrainData.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/core/ProcessState.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class Eliminate_DataMgr {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    static constexpr const char* kAtlasPath = "Eliminate/SpriteAtlas/BlockPacker";
    static constexpr const char* kBlockTable = "Eliminate/CSV/Eliminate_BlockTable";
    static constexpr const char* kTerrainTable = "Eliminate/CSV/Eliminate_TerrainTable";

    static inline std::shared_ptr<const engine::SpriteAtlas> BlockPacker;
    static inline std::map<std::string, SpritePtr, std::less<>> EliminateBGDic;
    static inline std::map<std::string, SpritePtr, std::less<>> EliminateBlockDic;
    static inline std::map<int, Eliminate_ObjectData::Eliminate_Data_Terrain> TerrainDic;
    static inline std::map<int, Eliminate_ObjectData::Eliminate_Data_Block> BlockDic;
    static inline std::array<bool, 2> CSVComplete{false, false};

    static void startLoadCSV();
    static void setTerrainDic();
    static void setBlockDic();

    // The readers on a table already split into cells; they fill the map and
    // answer whether the completion flag is due (the table has a data line).
    static bool ReadTerrainRows(const CsvTable& table, std::map<int, Eliminate_ObjectData::Eliminate_Data_Terrain>& out);
    static bool ReadBlockRows(const CsvTable& table, std::map<int, Eliminate_ObjectData::Eliminate_Data_Block>& out);

    static void GetBlock(int type, Eliminate_BlockData& data);
    static const Eliminate_ObjectData::Eliminate_Data_Block* FindBlockRow(int type);
    static Eliminate_TerrainData GetTerrain(int type);
    static SpritePtr GetSprite(std::string_view name);
    static SpritePtr GetBlockSprite(int type);
    static SpritePtr GetTargetSprite(int type);
    static SpritePtr GetTerrainSprite(int type);
    static SpritePtr GetEliminateBG(const std::string& name);

    static void ResetProcessState();
    static inline const engine::ProcessState::Registration processState_{"Eliminate_DataMgr", &ResetProcessState};
};
