#pragma once
// The terrain layer of the board: which cells hold terrain, what their
// table flags let blocks do, and the hits that clears deal out.

#include "match3/eliminate_menu.h"
#include "platform/core/Ref.h"

#include <vector>

class eliminate_terrain;

class Eliminate_TerrainMgr {
public:
    engine::Ref<eliminate_menu> MainData;
    Eliminate_Grid terrainList{};
    std::vector<engine::Ref<eliminate_terrain>> terrainBlockList;

    void initTerrainMgr(eliminate_menu& menu, const Eliminate_Grid& mapList, const Eliminate_Grid& terrain);
    eliminate_terrain* findTerrain(int row, int col) const;
    bool isMoveTerrain(int row, int col) const;
    bool IsFluenceEliminate(int row, int col) const;
    bool IsRetainBlock(int row, int col) const;
    bool isTargetTerrain(int row, int col) const;
    bool IsColor(int row, int col) const;
    bool isEliminateTerrain(int row, int col) const;
    bool anyClearing() const;
    void terrainClear(int row, int col);
    void findTerrainClear(int row, int col, bool isCenter);
    void setTerrainEmpty(int row, int col);
};
