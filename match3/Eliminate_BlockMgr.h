#pragma once
// Cell helpers over the board's grids, the block queries, the fall rules,
// the refill colours and the clears at a cell.

#include "match3/eliminate_menu.h"
#include "platform/core/Ref.h"

#include <vector>

class Eliminate_BlockMgr {
public:
    using BlockList = std::vector<engine::Ref<eliminate_block>>;

    engine::Ref<eliminate_menu> MainData;
    int randType = 2;
    std::vector<int> easyList;
    std::vector<int> hardList;

    void initBlockMgr(eliminate_menu& menu);
    void setBlockEmpty(int row, int col);
    void setBlockType(int row, int col, int type);
    bool isBlockEmpty(int row, int col) const;
    static bool isPropType(int type) { return type >= 2006 && type < 2010; }
    eliminate_block* findBlock(int row, int col) const;
    BlockList getBlockList() const;
    bool getIsMove(int row, int col, bool isLeftAndRight) const;
    int getRandomType();
    int easyRandom();
    int hardRandom();

    void findBlockClear(int row, int col, bool isBomb);
    BlockList getColorBlock(int type) const;
    BlockList getLoopColor(std::vector<int> colours, int type) const;
    // Fires every special on the board; false when there was none.
    bool bombBlock();

private:
    BlockList colourBlocks(int type) const;
};
