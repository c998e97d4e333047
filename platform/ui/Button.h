#pragma once
// A button: click handlers (several, each removable by its id) run when a
// press and release land on it while it is interactable.

#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Listeners<>& OnClick() { return onClick_; }
    // Shorthands for OnClick().Add / Remove / Clear.
    int AddListener(std::function<void()> fn) { return onClick_.Add(std::move(fn)); }
    bool RemoveListener(int id) { return onClick_.Remove(id); }
    void RemoveAllListeners() { onClick_.Clear(); }

    // Runs the click handlers as a tap would (nothing when not interactable).
    void Press();

    void OnPointerClick(PointerEventData& e) override;

private:
    Listeners<> onClick_;
};

}  // namespace engine::ui
