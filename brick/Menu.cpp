#include "brick/Menu.h"

#include "brick/Playing.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

#include <string>

namespace Quon::DZK {

void Menu::Start() {
    if (GetNode().Name() == "星星评分") InitStarRating();
}

void Menu::InitStarRating() {
    engine::Node* label = GetNode().Find("Canvas/星星评分/box/Text");
    if (auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr) {
        text->SetText(std::to_string(static_cast<int>(Playing::PlayGameTime)) + "s");
    }
}

}  // namespace Quon::DZK
