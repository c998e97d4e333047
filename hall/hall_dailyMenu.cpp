#include "hall/hall_dailyMenu.h"

