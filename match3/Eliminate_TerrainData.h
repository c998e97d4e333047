#pragma once
// One terrain object's record: its cell and a fresh copy of its table row.
// EliminateCount counts down as the terrain takes hits.

#include "match3/Eliminate_ObjectData.h"

struct Eliminate_TerrainData : Eliminate_ObjectData::Eliminate_Data_Terrain {
    int Row = 0;
    int Col = 0;
};
