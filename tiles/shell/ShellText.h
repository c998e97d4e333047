#pragma once
// Sets the text of a node the code looks up by name.

#include "platform/core/Node.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <string>

namespace Scripts {

inline void SetNodeText(engine::Node& node, const std::string& text) {
    auto* label = node.GetComponent<engine::ui::Text>();
    if (!label) throw engine::ui::MissingChild(node.Path() + " has no text");
    label->SetText(text);
}

}  // namespace Scripts
