#pragma once
// Wiring code to the nodes of an instantiated template: a named child the
// code cannot do without, and a click handler on a node. A child the code
// expects and the template lacks is an error naming both, so a broken
// template shows up in the log instead of as a crash.

#include "platform/core/Node.h"
#include "platform/core/Ref.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::ui {

class Button;

class MissingChild : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The child at `path` below `from`; raises MissingChild when it is not there.
Node& NeedChild(const Node& from, std::string_view path);

// The component `T` on the child at `path`; raises MissingChild when the
// child or its component is missing.
template <typename T>
T& NeedComponent(const Node& from, std::string_view path) {
    Node& node = NeedChild(from, path);
    T* component = node.GetComponent<T>();
    if (!component) throw MissingChild(node.Path() + " lacks the component the code needs");
    return *component;
}

// Adds a click handler to the node's button (adding a button when it has
// none). The handler runs only while `owner` is alive; every call adds one
// more handler.
Button& OnClick(Node& node, const Object& owner, std::function<void()> handler);

}  // namespace engine::ui
