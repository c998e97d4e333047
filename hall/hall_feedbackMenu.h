#pragma once
// The feedback form that mails the player's message.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "hall/HallMenu.h"

class hall_feedbackMenu : public HallMenu {
public:
    void openFeedbackMenu();
};
