#pragma once
// The weekly prize's blind box on the ranking card: every 3 s the box slides
// out to the left and the next of six pictures slides in from the right.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class Image;
}

class hall_rankBlindBox : public engine::Component {
public:
    static constexpr float kIdle = 2.0f;
    static constexpr int kBoxes = 6;

    engine::Ref<engine::ui::Image> blindBoxImage;
    bool isAnimation = false;
    float idleTime = kIdle;
    int imageIndex = 1;

    void Awake() override;
    void Update(float dt) override;

private:
    void Change();
};
