#pragma once
// The bag: the player's system items and game props.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "hall/HallMenu.h"

class hall_bagMenu : public HallMenu {
public:
    void openBagMenu();
    void getAllProp();
};
