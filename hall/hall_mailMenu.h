#pragma once
// The mailbox: mails with texts, pictures and gifts.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "hall/HallMenu.h"

class hall_mailMenu : public HallMenu {
public:
    void openMailMenu();
};
