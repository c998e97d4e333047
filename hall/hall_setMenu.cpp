#include "hall/hall_setMenu.h"

void hall_setMenu::openSetMenu() { OpenMenu(); }
