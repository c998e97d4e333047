/*
 * Passes a press on a tile to the scene's JudgeLink, if there is one.
 */
#include "tiles/linkup/Fruit.h"

#include "platform/core/World.h"
#include "tiles/linkup/JudgeLink.h"

namespace Scripts::Base {

void Fruit::OnPointerDown(engine::ui::PointerEventData&) {
    if (auto* judge = GetWorld().FindComponent<JudgeLink>()) judge->Tap(*this);
}

}  // namespace Scripts::Base
