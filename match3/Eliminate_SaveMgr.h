#pragma once
// The board's save point: the board asks for a save whenever it comes to
// rest with a move on it.

#include "platform/core/Ref.h"

class eliminate_menu;

class Eliminate_SaveMgr {
public:
    engine::Ref<eliminate_menu> MainData;
    int saveCount = 0;

    void initSaveMgr(eliminate_menu& menu);
    void setSave() { ++saveCount; }
};
