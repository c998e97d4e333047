#pragma once
// A placeholder placed in scenes: it hides its own object when the scene
// starts and does nothing else.

#include "platform/core/Component.h"

class MusicButton : public engine::Component {
public:
    void Start() override;
};
