#include "hall/hall_mailMenu.h"

void hall_mailMenu::openMailMenu() { OpenMenu(); }
