#pragma once
// The about panel.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "hall/HallMenu.h"

class hall_aboutusMenu : public HallMenu {};
