#pragma once
// Marks a node that is meant to stick out of the panel it sits on (a close
// button on a corner, a badge, a marker over a map). It does nothing at run
// time; the template layout checks let such nodes pass.

#include "platform/core/Component.h"

namespace engine::ui {

class Overhang final : public Component {
public:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine::ui
