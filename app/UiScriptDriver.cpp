/*
 * Carries out the script runner's requests on real UI components, and sends its screenshots to a
 * file and its printed text to stdout.
 */
#include "app/UiScriptDriver.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScreenPoint.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <cstdio>

namespace kesh::app {

std::optional<engine::Vec2> UiScriptDriver::ScreenPoint(engine::Node& node) {
    // Layout runs first so that the point reflects changes made since the last layout, such as a
    // node just shown.
    engine::ui::ForceLayout(world_);
    return engine::ui::ScreenPointOf(node);
}

std::optional<std::string> UiScriptDriver::TextOf(engine::Node& node) {
    if (const auto* text = node.GetComponent<engine::ui::Text>()) return text->GetText();
    if (node.ChildCount() > 0) {
        if (const auto* text = node.Child(0)->GetComponent<engine::ui::Text>()) return text->GetText();
    }
    return std::nullopt;
}

bool UiScriptDriver::Type(engine::Node& node, const std::string& text) {
    auto* field = node.GetComponent<engine::ui::InputField>();
    // An inactive or disabled field is refused too, and the runner reports it as not being an
    // input field.
    if (!field || !field->IsActiveAndEnabled()) return false;
    field->ActivateInputField();
    field->TypeText(text);
    field->DeactivateInputField();  // ends the edit, as leaving the field does
    return true;
}

bool UiScriptDriver::Screenshot(const std::string& file, std::string& error) {
    if (window_) return window_->SaveScreenshot(world_, file, error);
    return engine::sdl::SaveScreenshot(world_, target_, file, error);
}

void UiScriptDriver::Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Flushed at once so that the output is visible while the script is still running.
    std::fflush(stdout);
}

}  // namespace kesh::app
