/*
 * Adds the node's name to a log line, leaving the text unchanged without a node.
 */
#include "foundation/Debug.h"

#include "platform/core/Node.h"

namespace Quon::Kesh {

std::string Debug::WithContext(std::string text, const engine::Node* context) {
    if (!context) return text;
    return text + " (" + context->Name() + ")";
}

}  // namespace Quon::Kesh
