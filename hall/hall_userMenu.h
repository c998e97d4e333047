#pragma once
// The user card: the player's nickname, id and avatar.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "hall/HallMenu.h"
#include "hall/Hall_Net.h"

class hall_userMenu : public HallMenu {
public:
    void setUserData(const Hall_Net::Get_User_Data& data);
    void setUser(const Hall_Net::Set_User_Data& data);
    void openUserMenu();
};
