#include "app/UiScriptDriver.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace kesh::app {

std::optional<engine::Vec2> UiScriptDriver::ScreenPoint(engine::Node& node) {
    const auto* rect = engine::ui::RectTransform::Of(node);
    if (!rect) return std::nullopt;
    engine::ui::ForceLayout(world_);
    return rect->LocalToScreen(rect->GetRect().Center());
}

std::optional<std::string> UiScriptDriver::TextOf(engine::Node& node) {
    if (const auto* text = node.GetComponent<engine::ui::Text>()) return text->GetText();
    if (node.ChildCount() > 0) {
        if (const auto* text = node.Child(0)->GetComponent<engine::ui::Text>()) return text->GetText();
    }
    return std::nullopt;
}

bool UiScriptDriver::Type(engine::Node&, const std::string&) {
    // No input field component to type into yet.
    return false;
}

bool UiScriptDriver::Screenshot(const std::string& file, std::string& error) {
    return engine::sdl::SaveScreenshot(world_, target_, file, error);
}

}  // namespace kesh::app
