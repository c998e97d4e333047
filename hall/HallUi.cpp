#include "hall/HallUi.h"

#include "platform/assets/Resources.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <stdexcept>

namespace HallUi {

engine::Node& Need(const engine::Node& from, std::string_view path) {
    engine::Node* node = from.Find(path);
    if (!node) throw std::runtime_error("hall: " + from.Path() + " has no child \"" + std::string(path) + "\"");
    return *node;
}

engine::Node& Instantiate(std::string_view path, engine::Node& parent) {
    engine::Node* made = engine::InstantiateTemplate(parent.GetWorld(), path, &parent);
    if (!made) throw std::runtime_error("hall: missing template " + std::string(path));
    return *made;
}

engine::ui::Button& OnClick(engine::Node& node, engine::Component& owner, std::function<void()> handler) {
    auto* button = node.GetComponent<engine::ui::Button>();
    if (!button) button = &node.AddComponent<engine::ui::Button>();
    engine::Ref<engine::Component> alive(&owner);
    button->AddListener([alive, handler = std::move(handler)] {
        if (alive.Alive()) handler();
    });
    return *button;
}

void SetText(engine::Node& node, const std::string& text) {
    auto* label = node.GetComponent<engine::ui::Text>();
    if (!label) throw std::runtime_error("hall: " + node.Path() + " is not a text");
    label->SetText(text);
}

engine::Node& HallCanvas() {
    engine::Node* canvas = engine::World::Current().Find("Canvas");
    if (!canvas) throw std::runtime_error("hall: the scene has no \"Canvas\"");
    return *canvas;
}

}  // namespace HallUi
