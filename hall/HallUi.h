#pragma once
// Small look-up and wiring helpers shared by the lobby's components. A node
// the code expects and the template lacks is an error that names both, so a
// broken template shows up in the log instead of as a crash.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::ui {
class Text;
class Image;
class Button;
}  // namespace engine::ui

namespace HallUi {

// The child at `path` below `from`; raises std::runtime_error when missing.
engine::Node& Need(const engine::Node& from, std::string_view path);

template <typename T>
T& NeedComponent(const engine::Node& from, std::string_view path) {
    engine::Node& node = Need(from, path);
    T* component = node.GetComponent<T>();
    if (!component) throw std::runtime_error("hall: " + node.Path() + " lacks the component the lobby needs");
    return *component;
}

// A copy of the template at `path` under `parent`, named after the path's
// last segment; raises std::runtime_error when the template is missing.
engine::Node& Instantiate(std::string_view path, engine::Node& parent);

// Adds a click handler to the node's button (adding a button when it has
// none). The handler runs only while `owner` is alive.
engine::ui::Button& OnClick(engine::Node& node, engine::Component& owner, std::function<void()> handler);

void SetText(engine::Node& node, const std::string& text);

// The hall controller's canvas: the scene object named "Canvas".
engine::Node& HallCanvas();

}  // namespace HallUi
