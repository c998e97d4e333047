#include "platform/ui/TemplateWiring.h"

#include "platform/ui/Button.h"

namespace engine::ui {

Node& NeedChild(const Node& from, std::string_view path) {
    Node* node = from.Find(path);
    if (!node) throw MissingChild(from.Path() + " has no child \"" + std::string(path) + "\"");
    return *node;
}

Button& OnClick(Node& node, const Object& owner, std::function<void()> handler) {
    auto* button = node.GetComponent<Button>();
    if (!button) button = &node.AddComponent<Button>();
    // Only the owner's life handle is kept: a handler must not reach a
    // destroyed owner.
    std::weak_ptr<ObjectHandle> alive = owner.Handle();
    button->AddListener([alive = std::move(alive), handler = std::move(handler)] {
        const auto handle = alive.lock();
        if (handle && handle->alive && handler) handler();
    });
    return *button;
}

}  // namespace engine::ui
