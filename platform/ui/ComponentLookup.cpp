#include "platform/ui/ComponentLookup.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

#include <typeinfo>
#include <unordered_map>

namespace engine::ui {

unsigned UiKindsOf(const Component& c) {
    // Main thread only, like the rest of the UI.
    static std::unordered_map<const std::type_info*, unsigned> cache;
    const std::type_info* type = &typeid(c);
    if (auto it = cache.find(type); it != cache.end()) return it->second;
    unsigned kinds = 0;
    if (dynamic_cast<const RectTransform*>(&c)) kinds |= kUiRect;
    if (dynamic_cast<const Graphic*>(&c)) kinds |= kUiGraphic;
    if (dynamic_cast<const CanvasGroup*>(&c)) kinds |= kUiGroup;
    if (dynamic_cast<const RectMask*>(&c)) kinds |= kUiMask;
    if (dynamic_cast<const Canvas*>(&c)) kinds |= kUiCanvas;
    if (dynamic_cast<const CanvasScaler*>(&c)) kinds |= kUiScaler;
    cache.emplace(type, kinds);
    return kinds;
}

}  // namespace engine::ui
