#include "hall/hall_feedbackMenu.h"

void hall_feedbackMenu::openFeedbackMenu() { OpenMenu(); }
