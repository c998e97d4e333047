#pragma once
// The 7-day sign-in panel; it shows itself only while today is still to be
// signed.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "hall/HallMenu.h"

class hall_dailyMenu : public HallMenu {};
