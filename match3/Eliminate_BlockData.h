#pragma once
// A block's own copy of the table row of its current type.

#include <string>

struct Eliminate_BlockData {
    int TypeID = 0;
    std::string Name;
    std::string ImageName;
    bool IsNormal = false;
    bool IsTarget = false;
    bool IsClick = false;
    bool IsProp = false;
    std::string TargetName;
};
