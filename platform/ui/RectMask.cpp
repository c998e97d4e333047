/*
 * Answers clipping and hit questions by walking from a node up to the root and combining the
 * enabled masks on the way. Clipping works on axis-aligned world bounds, while the hit test uses a
 * mask's own local rect.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/Node.h"
#include "platform/ui/ComponentLookup.h"

#include <algorithm>

namespace engine::ui {

ui::Rect RectMask::WorldRect() const { return RectTransform::Ensure(GetNode()).WorldRect(); }

bool RectMask::ContainsScreenPoint(Vec2 screen) const {
    return RectTransform::Ensure(GetNode()).ContainsScreenPoint(screen);
}

std::optional<ui::Rect> RectMask::ClipFor(const Node& node) {
    std::optional<ui::Rect> clip;
    for (const Node* n = &node; n; n = n->Parent()) {
        const RectMask* mask = FindUi<RectMask>(*n);
        if (!mask || !mask->Enabled()) continue;
        const ui::Rect r = mask->WorldRect();
        if (!clip) {
            clip = r;
            continue;
        }
        const Vec2 min{std::max(clip->XMin(), r.XMin()), std::max(clip->YMin(), r.YMin())};
        // Masks that do not overlap give an empty rect, not an inverted one: 0..10 with 20..30
        // gives min 20 and max 20. No mask at all gives nullopt instead.
        const Vec2 max{std::max(min.x, std::min(clip->XMax(), r.XMax())),
                       std::max(min.y, std::min(clip->YMax(), r.YMax()))};
        clip = ui::Rect::MinMax(min, max);
    }
    return clip;
}

bool RectMask::PassesMasks(const Node& node, Vec2 screen) {
    for (const Node* n = &node; n; n = n->Parent()) {
        const RectMask* mask = FindUi<RectMask>(*n);
        if (mask && mask->Enabled() && !mask->ContainsScreenPoint(screen)) return false;
    }
    return true;
}

}  // namespace engine::ui
