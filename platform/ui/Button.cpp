/*
 * Gates scripted presses and pointer clicks behind one active-and-interactable check before
 * running the handlers.
 */
#include "platform/ui/Button.h"

namespace engine::ui {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick_.Invoke("button click handler");
}

void Button::OnPointerClick(PointerEventData& /*e*/) { Press(); }

}  // namespace engine::ui
