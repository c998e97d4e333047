#pragma once
// When blocks match, what a match makes, and the search for a possible move.

#include "match3/eliminate_menu.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

class Eliminate_JudgeMgr {
public:
    using Marks = Eliminate_Grid;
    struct Cell {
        int row = 0;
        int col = 0;
        bool operator==(const Cell&) const = default;
    };
    // x = Col, y = Row.
    using PosList = std::vector<engine::Vec2>;

    // The swap a found move (inspectBlock's three cells) stands for: the
    // first two are the partners of the run, the third the cell the moving
    // block leaves; it goes to the neighbour in line with the partners.
    static std::optional<std::pair<Cell, Cell>> SwapOf(const PosList& found);

    engine::Ref<eliminate_menu> MainData;

    void initJudge(eliminate_menu& menu);
    int findClear(int row, int col, Marks& list, int index);
    int findMoreClear(int row, int col, const Marks& list) const;
    std::vector<Cell> upAndDownJudge(int row, int col, const Marks& list, int type) const;
    std::vector<Cell> leftAndRightJudge(int row, int col, const Marks& list, int type) const;
    bool isCanEliminate(int row, int col) const;
    PosList inspectBlock() const;
    PosList isBlockClear(int row, int col, const Eliminate_Grid& list) const;
    bool judgmentEliminate(int row, int col) const;
    Eliminate_Grid initBlockType() const;

private:
    // Terrain and map flags of every cell, read once per search.
    struct CellFlags {
        std::array<std::array<bool, Eliminate_GameData::MaxCol>, Eliminate_GameData::MaxRow> movable{};
        std::array<std::array<bool, Eliminate_GameData::MaxCol>, Eliminate_GameData::MaxRow> fluence{};
        std::array<std::array<bool, Eliminate_GameData::MaxCol>, Eliminate_GameData::MaxRow> matchable{};
    };
    CellFlags readFlags() const;
    PosList clearPairs(int row, int col, const Eliminate_Grid& list, const CellFlags& flags) const;
    int classify(int row, int col, const Marks& list, std::vector<Cell>* members) const;
};
