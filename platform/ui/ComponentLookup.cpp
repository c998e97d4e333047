/*
 * Tests a component's dynamic type once and then answers from the role bits stored on it, which
 * FindUi trusts for its static_cast.
 */
#include "platform/ui/ComponentLookup.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

// Not for use from a component's base constructor: the dynamic type is incomplete there, and the
// wrong roles would be kept.
unsigned UiKindsOf(const Component& c) {
    if (const unsigned cached = c.CachedRoles(); cached != Component::kRolesUnknown) return cached;
    unsigned kinds = 0;
    if (dynamic_cast<const RectTransform*>(&c)) kinds |= kUiRect;
    if (dynamic_cast<const Graphic*>(&c)) kinds |= kUiGraphic;
    if (dynamic_cast<const CanvasGroup*>(&c)) kinds |= kUiGroup;
    if (dynamic_cast<const RectMask*>(&c)) kinds |= kUiMask;
    if (dynamic_cast<const Canvas*>(&c)) kinds |= kUiCanvas;
    if (dynamic_cast<const CanvasScaler*>(&c)) kinds |= kUiScaler;
    // Zero is cached too, so components without a UI role skip the casts next time.
    c.CacheRoles(kinds);
    return kinds;
}

}  // namespace engine::ui
