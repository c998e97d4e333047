#pragma once
// One link-up tile: its cell, kind and layer. A press on it goes to the
// scene's tap handling.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace Scripts::Base {

class Fruit : public engine::Component, public engine::ui::IPointerDownHandler {
public:
    int X = 0;
    int Y = 0;
    int Value = 0;  // kind; 0 is the blank marker
    int H = 0;      // layer, larger lies above

    bool WantsUpdate() const override { return false; }
    void OnPointerDown(engine::ui::PointerEventData& e) override;
};

}  // namespace Scripts::Base
