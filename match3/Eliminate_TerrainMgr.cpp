/*
 * Creates the terrain objects of a board, answers questions about the terrain on a cell, and
 * passes hits on to it. Queries go through findTerrain, which searches the live objects;
 * terrainList is a separate grid of ids that setTerrainEmpty updates. A clear enters at
 * terrainClear, which hits either the cell's own terrain or that of its neighbours. initTerrainMgr
 * has to run first, and it appends to terrainBlockList without emptying it.
 */
#include "match3/Eliminate_TerrainMgr.h"

#include "match3/Eliminate_BlockMgr.h"
#include "match3/eliminate_block.h"
#include "match3/eliminate_terrain.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/TemplateWiring.h"

#include <stdexcept>

void Eliminate_TerrainMgr::initTerrainMgr(eliminate_menu& menu, const Eliminate_Grid& mapList,
                                          const Eliminate_Grid& terrain) {
    MainData = &menu;
    terrainList = terrain;
    engine::Node& parent = engine::ui::NeedChild(menu.GetNode(), "terrainNode");
    // Row by row order gives the same level the same object indexes each time, and the save
    // restore matches terrain by index.
    for (int row = 0; row < Eliminate_GameData::MaxRow; ++row) {
        for (int col = 0; col < Eliminate_GameData::MaxCol; ++col) {
            if (mapList[row][col] == 0 || terrain[row][col] <= 1000) continue;
            engine::Node* node = engine::InstantiateTemplate(menu.GetWorld(), eliminate_terrain::kTemplate, &parent);
            if (!node) throw std::runtime_error(std::string("missing template ") + eliminate_terrain::kTemplate);
            auto& object = node->AddComponent<eliminate_terrain>();
            object.initTerrain(menu, row, col, terrain[row][col]);
            terrainBlockList.emplace_back(&object);
        }
    }
}

// Inactive objects are skipped, so terrain that has been switched off counts as absent in the
// queries below.
eliminate_terrain* Eliminate_TerrainMgr::findTerrain(int row, int col) const {
    for (const auto& ref : terrainBlockList) {
        eliminate_terrain* t = ref.TryGet();
        if (t && t->GetNode().ActiveSelf() && t->TerrainData.Row == row && t->TerrainData.Col == col) return t;
    }
    return nullptr;
}

bool Eliminate_TerrainMgr::isMoveTerrain(int row, int col) const {
    const eliminate_terrain* t = findTerrain(row, col);
    // A cell without terrain answers true here and in IsColor, but false in the other cell
    // queries.
    return !t || t->TerrainData.IsMove;
}

bool Eliminate_TerrainMgr::IsFluenceEliminate(int row, int col) const {
    const eliminate_terrain* t = findTerrain(row, col);
    return t && t->TerrainData.IsFluenceEliminate;
}

bool Eliminate_TerrainMgr::IsRetainBlock(int row, int col) const {
    const eliminate_terrain* t = findTerrain(row, col);
    return t && t->TerrainData.isRetain;
}

bool Eliminate_TerrainMgr::isTargetTerrain(int row, int col) const {
    const eliminate_terrain* t = findTerrain(row, col);
    return t && t->TerrainData.IsTarget;
}

bool Eliminate_TerrainMgr::IsColor(int row, int col) const {
    const eliminate_terrain* t = findTerrain(row, col);
    return !t || t->TerrainData.IsColor;
}

bool Eliminate_TerrainMgr::isEliminateTerrain(int row, int col) const {
    const eliminate_terrain* t = findTerrain(row, col);
    // A running clear animation counts even when EliminateCount has reached 0, so a clear on that
    // cell still goes to its own terrain and does not spread.
    return t && (t->isEliminateAnimation || t->TerrainData.EliminateCount > 0);
}

bool Eliminate_TerrainMgr::anyClearing() const {
    for (const auto& ref : terrainBlockList) {
        const eliminate_terrain* t = ref.TryGet();
        if (t && t->isEliminateAnimation) return true;
    }
    return false;
}

void Eliminate_TerrainMgr::terrainClear(int row, int col) {
    if (isEliminateTerrain(row, col)) {
        findTerrainClear(row, col, true);
        return;
    }
    // Without terrain of its own to clear, the cell passes the hit to its four direct neighbours.
    // From corner 0,0 only 1,0 and 0,1 are inside the board.
    const int around[4][2] = {{row + 1, col}, {row - 1, col}, {row, col - 1}, {row, col + 1}};
    for (const auto& cell : around) {
        if (Eliminate_GameData::IsInside(cell[0], cell[1])) findTerrainClear(cell[0], cell[1], false);
    }
}

void Eliminate_TerrainMgr::findTerrainClear(int row, int col, bool isCenter) {
    eliminate_terrain* t = findTerrain(row, col);
    // A hit from a neighbouring cell is dropped when isCenterClear holds; a hit on the cell itself
    // skips that test.
    if (t && (isCenter || !t->isCenterClear())) t->hitTerrain();
}

void Eliminate_TerrainMgr::setTerrainEmpty(int row, int col) {
    // Checked before terrainList is indexed, so a cell off the board changes nothing.
    if (!Eliminate_GameData::IsInside(row, col)) return;
    terrainList[row][col] = 1000;
    if (eliminate_block* block = MainData->BlockMgr->findBlock(row, col)) block->restClear();
}
