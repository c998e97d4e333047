#pragma once
// Animates one framework toast: it pops up a quarter of its layer's height
// below the centre, stays a second, fades, and removes its whole copy.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine::ui {
class RectTransform;
}

namespace Quon::Kesh {

class Toast : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> rtf;

    void Start() override;
};

}  // namespace Quon::Kesh
