#include "hall/HallUi.h"

#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"

#include <stdexcept>

namespace HallUi {

engine::Node& Instantiate(std::string_view path, engine::Node& parent) {
    engine::Node* made = engine::InstantiateTemplate(parent.GetWorld(), path, &parent);
    if (!made) throw std::runtime_error("hall: missing template " + std::string(path));
    return *made;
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
