#include "hall/hall_aboutusMenu.h"

