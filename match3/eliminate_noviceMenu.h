#pragma once
// The guided overlay of the tutorial levels: dark everywhere but a hole over
// the cells the player should touch, a tip with a picture and a finger.

#include "platform/core/Component.h"

class eliminate_noviceMenu : public engine::Component {
public:
    static constexpr const char* kTemplate = "Eliminate/Prefabs/noviceMenu";

    // Levels with a guided overlay.
    static bool IsNoviceLevel(int level);

    void initNovice();
    // A step was spent or the board refilled: hide the step and show the next after a delay.
    void setResetTime();
};
