/*
 * Plain records without logic; the initialisers give a new row zeros, false flags and empty texts
 * until it is filled.
 */
#pragma once
// Rows of the packaged block and terrain tables.

#include <string>

namespace Eliminate_ObjectData {

struct Eliminate_Data_Block {
    int TypeID = 0;
    std::string Name;
    std::string ImageName;
    bool IsNormal = false;
    bool IsTarget = false;
    bool IsClick = false;
    bool IsProp = false;
    std::string TargetName;
};

// The flags are independent of each other, and nothing here checks their combination.
struct Eliminate_Data_Terrain {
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

}  // namespace Eliminate_ObjectData
