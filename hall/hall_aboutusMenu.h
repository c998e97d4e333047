#pragma once
// The about panel; made with the lobby, opened by nothing yet.

#include "hall/HallMenu.h"

class hall_aboutusMenu : public HallMenu {
public:
    void openAboutusMenu() { OpenMenu(); }
};
