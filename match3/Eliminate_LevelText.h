#pragma once
// The authoring form of a level, for people to edit:
//
//   # comment
//   steps 20
//   targets 2001-12~1001-4      (id-count pairs, as in the level file)
//   stars 1000 2000 3000        (optional)
//   board                       (8 rows, top row first)
//   terrain                     (8 rows, top row first; optional)
//
// Board cells: '#' hole, '.' a block of random colour, B G O P R the five
// colours, h row special, v column special, a area special, c colour bomb,
// t target block. Terrain cells: '.' none, I ice, 2 ice with two hits left,
// 1 ice with one hit left, J jelly, S stone, W rope, w rope with one hit
// left, E exit.

#include "match3/Eliminate_Save.h"

#include <string>
#include <string_view>

namespace Eliminate_LevelText {

// The level, checked as the game checks a level file; the error names the line.
Eliminate_Save::ReadResult<Eliminate_Save::MapData> Parse(std::string_view text);
std::string Write(const Eliminate_Save::MapData& level);

char BlockChar(int id);
char TerrainChar(int id);

}  // namespace Eliminate_LevelText
