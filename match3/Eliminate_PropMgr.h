#pragma once
// Special blocks and combos: what each one clears, in which order and with
// which delays, and the colour-bomb clears.

#include "match3/eliminate_menu.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

class Eliminate_PropMgr {
public:
    engine::Ref<eliminate_menu> MainData;

    void initPropMgr(eliminate_menu& menu);
    void implementProp(const engine::Ref<eliminate_block>& curBlock);
    void propClear(int row, int col, int type, engine::Vec3 blockPos);
    void threeRowAndCol(const std::vector<engine::Ref<eliminate_block>>& selection);
    void clearHomochromatic(int aType, int bType, engine::Vec3 pos);
    void setRandomBomb(int type, engine::Vec3 pos);
    void clearAll();

    // The cells an area clears, in clearing order, inside the board only.
    struct Cell {
        int row = 0;
        int col = 0;
    };
    static std::vector<Cell> RowCells(int row);
    static std::vector<Cell> ColCells(int col);
    static std::vector<Cell> AreaCells(int row, int col);     // 5x5 without corners
    static std::vector<Cell> BigAreaCells(int row, int col);  // row + column distance at most 4

private:
    void clearCells(const std::vector<Cell>& cells) const;
    void hitOrClear(const std::vector<engine::Ref<eliminate_block>>& selected, bool fire) const;
    void later(float seconds, std::function<void()> call) const;
};
