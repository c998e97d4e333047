#pragma once
// One terrain object's record: its cell and a fresh copy of its table row.
// EliminateCount counts down as the terrain takes hits.

#include <string>

struct Eliminate_TerrainData {
    int Row = 0;
    int Col = 0;
    int TypeID = 0;
    std::string Name;
    std::string ImageName;
    bool IsMove = false;
    int EliminateCount = 0;
    bool isRetain = false;
    bool IsFluenceEliminate = false;
    bool IsTarget = false;
    bool IsHaveBlock = false;
    bool IsColor = false;
};
