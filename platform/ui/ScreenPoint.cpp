#include "platform/ui/ScreenPoint.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

std::optional<Vec2> ScreenPointOf(const Node& node) {
    if (!node.ActiveInHierarchy()) return std::nullopt;
    // Bring every rect on the way up in line with its parent first.
    for (const Node* n = &node; n; n = n->Parent()) {
        if (const RectTransform* r = RectTransform::Of(*n)) r->SyncAnchoring();
    }
    World& world = node.GetWorld();
    const RectTransform* rect = RectTransform::Of(node);
    const Vec2 local = rect ? rect->GetRect().Center() : Vec2{};
    return WorldToScreen(world, node.TransformPoint(local), &node);
}

}  // namespace engine::ui
