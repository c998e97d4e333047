#include "match3/Eliminate_SaveMgr.h"

#include "match3/eliminate_menu.h"

void Eliminate_SaveMgr::initSaveMgr(eliminate_menu& menu) { MainData = &menu; }
