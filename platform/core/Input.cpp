/*
 * Collects input in pending fields until BeginFrame turns it into the frame's snapshot, so readers
 * see stable values between two calls.
 */
#include "platform/core/Input.h"

namespace engine {

void Input::Pointer(PointerAction action, Vec2 position) { pending_.push_back({action, position}); }

void Input::BeginFrame() {
    events_.swap(pending_);
    pending_.clear();
    keys_.swap(keysPending_);
    keysPending_.clear();
    text_.swap(textPending_);
    textPending_.clear();
    back_ = backPending_;
    backPending_ = false;
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    // Down and Up within one frame set both flags, while primaryDown_ follows whichever came last.
    for (const PointerEvent& e : events_) {
        position_ = e.position;
        if (e.action == PointerAction::Down) {
            primaryDown_ = true;
            pressedThisFrame_ = true;
        } else if (e.action == PointerAction::Up) {
            primaryDown_ = false;
            releasedThisFrame_ = true;
        }
    }
}

}  // namespace engine
