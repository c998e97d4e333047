#include "hall/hall_userMenu.h"

void hall_userMenu::setUserData(const Hall_Net::Get_User_Data& /*data*/) {}

void hall_userMenu::setUser(const Hall_Net::Set_User_Data& /*data*/) {}

void hall_userMenu::openUserMenu() { OpenMenu(); }
