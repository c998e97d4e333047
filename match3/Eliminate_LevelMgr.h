#pragma once
// Opens a level: reads and deciphers "Eliminate/Level/N", checks it and
// builds the board from it. A level that cannot be read is refused whole:
// the player gets a toast and goes back to the hall, never a half-built board.

#include "match3/Eliminate_Save.h"

#include <string>

namespace engine {
class Node;
}
class eliminate_menu;

class Eliminate_LevelMgr {
public:
    static constexpr const char* kLevelPath = "Eliminate/Level/";
    static constexpr const char* kRefusedToast = "关卡数据读取失败";
    static constexpr float kBackToHallDelay = 1.0f;

    // The checked level, or why it was refused.
    static Eliminate_Save::ReadResult<Eliminate_Save::MapData> ReadLevelFile(int level);
    static Eliminate_Save::ReadResult<Eliminate_Save::MapData> ReadLevelText(const std::string& cipherText);

    // The board for `level` under `parent` (its canvas shows the toast), or
    // null after the toast and the return to "Hall".
    static eliminate_menu* StartLevel(engine::Node& parent, int level);
};
