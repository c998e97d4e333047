/*
 * Turns node paths and screen points into pointer events and runs the frames that handle them. The
 * path forms find the node and its screen point, then pass on to the point forms. DragAt joins
 * DragAndHold and Release, which share last_, the finger's latest place, so Release belongs after
 * a drag. Type does not use the pointer and works on the input field directly.
 */
#include "tests/support/UiDriver.h"

#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenPoint.h"

namespace kesh::test {

using engine::PointerAction;
using engine::Vec2;

std::optional<Vec2> UiDriver::ScreenPoint(const engine::Node& node) { return engine::ui::ScreenPointOf(node); }

bool UiDriver::Tap(std::string_view path) {
    engine::Node* node = world_.FindPath(path);
    return node && Tap(*node);
}

bool UiDriver::Tap(const engine::Node& node) {
    const auto at = ScreenPoint(node);
    if (!at) return false;
    TapAt(*at);
    return true;
}

void UiDriver::TapAt(Vec2 screen) {
    world_.GetInput().Pointer(PointerAction::Down, screen);
    // Down and Up are both queued before the frame, so a whole tap costs one frame.
    world_.GetInput().Pointer(PointerAction::Up, screen);
    world_.Frame(kFrame);
}

bool UiDriver::Drag(std::string_view path, Vec2 delta, int steps, int holdFrames) {
    engine::Node* node = world_.FindPath(path);
    if (!node) return false;
    const auto at = ScreenPoint(*node);
    if (!at) return false;
    DragAt(*at, delta, steps, holdFrames);
    return true;
}

void UiDriver::DragAndHold(Vec2 from, Vec2 delta, int steps) {
    // A count of zero or less becomes one single jump, which also keeps the division below from
    // dividing by zero.
    if (steps < 1) steps = 1;
    world_.GetInput().Pointer(PointerAction::Down, from);
    world_.Frame(kFrame);
    for (int i = 1; i <= steps; ++i) {
        // Each point is worked out from the start, not from the last point, so rounding does not
        // pile up: with 12 steps, step 3 is a quarter of the way and step 12 has t = 1.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        last_ = from + delta * t;
        world_.GetInput().Pointer(PointerAction::Move, last_);
        world_.Frame(kFrame);
    }
}

void UiDriver::Release() {
    world_.GetInput().Pointer(PointerAction::Up, last_);
    world_.Frame(kFrame);
}

void UiDriver::DragAt(Vec2 from, Vec2 delta, int steps, int holdFrames) {
    DragAndHold(from, delta, steps);
    for (int i = 0; i < holdFrames; ++i) world_.Frame(kFrame);
    Release();
}

bool UiDriver::Type(std::string_view path, const std::string& text) {
    engine::Node* node = world_.FindPath(path);
    auto* field = node ? node->GetComponent<engine::ui::InputField>() : nullptr;
    if (!field || !field->IsActiveAndEnabled()) return false;
    field->ActivateInputField();
    field->TypeText(text);
    field->DeactivateInputField();
    world_.Frame(kFrame);
    return true;
}

}  // namespace kesh::test
