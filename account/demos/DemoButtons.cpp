/*
 * Reads an input field's text by path; a null start, a missing node and a missing component all
 * give "", which callers cannot tell from an empty field.
 */
#include "account/demos/DemoButtons.h"

#include "platform/ui/InputField.h"

namespace Quon::Kesh::Demos {

std::string InputText(engine::Node* from, const std::string& path) {
    engine::Node* node = from ? from->Find(path) : nullptr;
    auto* input = node ? node->GetComponent<engine::ui::InputField>() : nullptr;
    return input ? input->GetText() : "";
}

}  // namespace Quon::Kesh::Demos
