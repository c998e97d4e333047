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

    // Armed props from the prop bar (prop id + 4000), applied to a tapped block.
    static constexpr int kHammer = 5002;
    static constexpr int kNine = 5003;
    static constexpr int kColour = 5004;
    static constexpr const char* kColourRefused = "替换失败，请选择其他目标";
    void payProp(const engine::Ref<eliminate_block>& block, int propType);
    // The end bonus: `step` random blocks become line specials and fire.
    void endBomb(engine::Vec3 pos, int step);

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
