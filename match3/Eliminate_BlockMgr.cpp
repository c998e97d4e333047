/*
 * Reads and changes the board that eliminate_menu owns; of its own it keeps only the refill colour
 * state. The board has two views: the grid of type codes, where 0 is empty, and the list of block
 * objects. The setters here write the grid alone, so callers must keep both in step. initBlockMgr
 * has to come first, since the board methods use MainData unchecked.
 */
#include "match3/Eliminate_BlockMgr.h"

#include "foundation/NumberMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/Eliminate_PropMgr.h"
#include "match3/Eliminate_TerrainMgr.h"
#include "match3/eliminate_block.h"
#include "match3/eliminate_terrain.h"

#include <algorithm>

void Eliminate_BlockMgr::initBlockMgr(eliminate_menu& menu) { MainData = &menu; }

void Eliminate_BlockMgr::setBlockEmpty(int row, int col) {
    // A cell off the board is ignored, so callers need not check the range.
    if (Eliminate_GameData::IsInside(row, col)) MainData->blockTypeList[row][col] = 0;
}

void Eliminate_BlockMgr::setBlockType(int row, int col, int type) {
    if (Eliminate_GameData::IsInside(row, col)) MainData->blockTypeList[row][col] = type;
}

bool Eliminate_BlockMgr::isBlockEmpty(int row, int col) const { return MainData->CodeAt(row, col) == 0; }

eliminate_block* Eliminate_BlockMgr::findBlock(int row, int col) const {
    for (const auto& ref : MainData->blockList) {
        eliminate_block* block = ref.TryGet();
        // Hidden blocks stay in the list but do not count as standing on a cell.
        if (block && block->isSamePos(row, col) && block->GetNode().ActiveSelf()) return block;
    }
    return nullptr;
}

Eliminate_BlockMgr::BlockList Eliminate_BlockMgr::getBlockList() const {
    BlockList list = MainData->blockList;
    // Sorts a copy by row, then column, so the board's own order stays. The comparison uses the
    // refs unchecked: every block in the list must be alive.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a->blockRow != b->blockRow) return a->blockRow < b->blockRow;
        return a->blockCol < b->blockCol;
    });
    return list;
}

bool Eliminate_BlockMgr::getIsMove(int row, int col, bool isLeftAndRight) const {
    const eliminate_menu& menu = *MainData;
    const Eliminate_TerrainMgr& terrain = *menu.TerrainMgr;
    if (!Eliminate_GameData::IsInside(row, col)) return false;
    if (menu.blockTypeList[row][col] != 0 || !terrain.isMoveTerrain(row, col)) return false;
    // A straight fall needs no more than an empty, open cell. The rest decides on a sideways move,
    // which is allowed only if nothing can reach the cell down its own column.
    if (!isLeftAndRight) return menu.curMapList[row][col] > 0;
    int blocker = row;
    // Climbs to the first cell that stops a fall. With rows 2 to 4 open and row 5 closed, a call
    // for row 2 gives blocker 5.
    while (blocker < Eliminate_GameData::MaxRow && terrain.isMoveTerrain(blocker, col) && menu.curMapList[blocker][col] >= 1)
        ++blocker;
    if (blocker >= Eliminate_GameData::MaxRow) return false;  // blocks will come straight from above
    if (blocker > row + 1) {
        // A block beside the blocker can slide in right under it and fall from there, so the lower
        // cell waits. In the example these are the two neighbours in row 5.
        for (int side : {col - 1, col + 1}) {
            if (Eliminate_GameData::IsInside(blocker, side) && menu.blockTypeList[blocker][side] != 0 &&
                terrain.isMoveTerrain(blocker, side) && menu.curMapList[blocker][side] > 0)
                return false;
        }
    }
    // Ice that is just clearing on the blocker also holds the sideways move back.
    if (const eliminate_terrain* t = terrain.findTerrain(blocker, col); t && t->isIceClearing()) return false;
    if (blocker == row + 1) return true;
    // A block between the cell and the blocker, rows 3 and 4 in the example, will drop in by
    // itself.
    for (int r = row + 1; r < blocker; ++r) {
        if (menu.blockTypeList[r][col] != 0) return false;
    }
    return true;
}

int Eliminate_BlockMgr::getRandomType() {
    if (randType == 2) return hardRandom();
    if (randType == 1) return easyRandom();
    return NumberMgr::GetRandom(2001, 2005);
}

// Deals colours in pairs: the first call draws one and stores it, the second returns it again and
// empties the list, as in 2003, 2003, then a new draw.
int Eliminate_BlockMgr::easyRandom() {
    if (easyList.empty()) {
        const int colour = NumberMgr::GetRandom(2001, 2005);
        easyList.push_back(colour);
        return colour;
    }
    const int colour = easyList.front();
    easyList.clear();
    return colour;
}

// Draws without putting back, so five calls from a full list give each of the five colours once;
// the sixth refills it.
int Eliminate_BlockMgr::hardRandom() {
    if (hardList.empty()) hardList = {2001, 2002, 2003, 2004, 2005};
    const int index = NumberMgr::GetRandom(0, static_cast<int>(hardList.size()) - 1);
    const int colour = hardList[index];
    hardList.erase(hardList.begin() + index);
    return colour;
}

void Eliminate_BlockMgr::findBlockClear(int row, int col, bool isBomb) {
    if (!Eliminate_GameData::IsInside(row, col)) return;
    Eliminate_TerrainMgr& terrain = *MainData->TerrainMgr;
    // Terrain that can be cleared takes the hit in place of the block on it.
    if (terrain.isEliminateTerrain(row, col)) {
        terrain.findTerrainClear(row, col, true);
        return;
    }
    eliminate_block* block = findBlock(row, col);
    // A block in motion, already clearing or of a target type is left alone, so overlapping blasts
    // do not clear one block twice.
    if (!block || !block->isInsidePos() || block->BlockMove.isMoveBlock() || block->isEliminateAnimation ||
        block->isTargetBlock())
        return;
    // A special hit by a clear goes off instead of just disappearing, which is how chains arise.
    if (block->isPropBlock()) {
        MainData->PropMgr->implementProp(block);
        return;
    }
    block->blockClear();
    if (isBomb) MainData->MenuMgr->addScore(4, block->WorldPos());
}

Eliminate_BlockMgr::BlockList Eliminate_BlockMgr::colourBlocks(int type) const {
    BlockList out;
    for (const auto& ref : MainData->blockList) {
        const eliminate_block* block = ref.TryGet();
        if (block && block->isInsidePos() && block->isSameType(type) &&
            MainData->TerrainMgr->IsColor(block->blockRow, block->blockCol) && !block->isEliminateAnimation)
            out.push_back(ref);
    }
    return out;
}

Eliminate_BlockMgr::BlockList Eliminate_BlockMgr::getColorBlock(int type) const {
    BlockList found = colourBlocks(type);
    if (!found.empty()) return found;
    // With no block of the wanted type left, another colour is chosen at random; the result is
    // empty only when none of the five has a usable block.
    return getLoopColor({2001, 2002, 2003, 2004, 2005}, type);
}

Eliminate_BlockMgr::BlockList Eliminate_BlockMgr::getLoopColor(std::vector<int> colours, int type) const {
    colours.erase(std::remove(colours.begin(), colours.end(), type), colours.end());
    while (!colours.empty()) {
        const int index = NumberMgr::GetRandom(0, static_cast<int>(colours.size()) - 1);
        BlockList found = colourBlocks(colours[index]);
        if (!found.empty()) return found;
        // A colour without blocks is struck off, so the loop ends after at most one try per
        // colour.
        colours.erase(colours.begin() + index);
    }
    return {};
}

bool Eliminate_BlockMgr::bombBlock() {
    bool any = false;
    for (const auto& ref : MainData->blockList) {
        const eliminate_block* block = ref.TryGet();
        if (!block || !block->isInsidePos() || !block->isPropBlock() || block->isEliminateAnimation) continue;
        any = true;
        // implementProp runs inside the loop over blockList, so it must not add or remove entries
        // there.
        MainData->PropMgr->implementProp(ref);
    }
    return any;
}
