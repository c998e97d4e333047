#include "match3/eliminate_noviceMenu.h"

bool eliminate_noviceMenu::IsNoviceLevel(int level) {
    switch (level) {
    case 1: case 2: case 3: case 4: case 6: case 11: case 16: case 81: return true;
    default: return false;
    }
}

void eliminate_noviceMenu::initNovice() {}

void eliminate_noviceMenu::setResetTime() {}
