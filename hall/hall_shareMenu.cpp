#include "hall/hall_shareMenu.h"

void hall_shareMenu::openShareMenu() { OpenMenu(); }
