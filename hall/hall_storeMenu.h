#pragma once
// The hall's store tab (left of the chapter map), slid in by the bottom tabs.
// Its behaviour arrives with its own screen; until then it keeps the lobby's
// calls working and stays hidden until opened.

#include "platform/core/Component.h"

class hall_storeMenu : public engine::Component {
public:
    void Awake() override;
};
