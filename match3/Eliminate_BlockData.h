#pragma once
// A block's own copy of the table row of its current type.

#include "match3/Eliminate_ObjectData.h"

struct Eliminate_BlockData : Eliminate_ObjectData::Eliminate_Data_Block {};
