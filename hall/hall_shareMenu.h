#pragma once
// The share menu: a link share with a daily reward.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "hall/HallMenu.h"

class hall_shareMenu : public HallMenu {
public:
    void openShareMenu();
};
