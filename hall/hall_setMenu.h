#pragma once
// The settings menu: sound switches, logout and account deletion.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "hall/HallMenu.h"

class hall_setMenu : public HallMenu {
public:
    void openSetMenu();
};
