#include "hall/hall_bagMenu.h"

void hall_bagMenu::openBagMenu() { OpenMenu(); }

void hall_bagMenu::getAllProp() {}
