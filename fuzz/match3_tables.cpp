// The match-3 game's packaged tables: the input is the terrain table, a NUL
// byte, then the block table. Each either reads or is refused.

#include "foundation/DataMgr.h"
#include "fuzz/FuzzSupport.h"
#include "match3/Eliminate_DataMgr.h"

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kesh::fuzz::SharedWorld();
    const std::string_view input = kesh::fuzz::AsText(data, size);
    const size_t cut = input.find('\0');
    const std::string_view terrainText = input.substr(0, cut);
    const std::string_view blockText = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    // A malformed cell raises, as the loader expects (it logs and goes on).
    try {
        std::map<int, Eliminate_ObjectData::Eliminate_Data_Terrain> terrain;
        (void)Eliminate_DataMgr::ReadTerrainRows(DataMgr::SplitCSV(terrainText), terrain);
    } catch (const std::exception&) {
    }
    try {
        std::map<int, Eliminate_ObjectData::Eliminate_Data_Block> blocks;
        (void)Eliminate_DataMgr::ReadBlockRows(DataMgr::SplitCSV(blockText), blocks);
    } catch (const std::exception&) {
    }
    return 0;
}
