#pragma once
// The hall tutorial overlay shown on a player's first visit.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "platform/core/Component.h"

class hall_novice : public engine::Component {
public:
    void initNovice();
    void setResetTime();
    void Awake() override;
};
