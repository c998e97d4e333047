#pragma once
// Fast look-up of the UI's own component types. The layout and event passes
// ask every node for its rect, canvas, group and mask each frame; a
// dynamic_cast (what Node::GetComponent does) per question per component was
// most of the frame. Each component's roles are found once, by dynamic_cast,
// and kept on the component.

#include "platform/core/Component.h"
#include "platform/core/Node.h"

namespace engine::ui {

class RectTransform;
class Graphic;
class CanvasGroup;
class RectMask;
class Canvas;
class CanvasScaler;

enum UiKind : unsigned {
    kUiRect = 1u << 0,
    kUiGraphic = 1u << 1,
    kUiGroup = 1u << 2,
    kUiMask = 1u << 3,
    kUiCanvas = 1u << 4,
    kUiScaler = 1u << 5,
};

// The UI roles of a component's type (0 for everything else).
unsigned UiKindsOf(const Component& c);

template <typename T>
struct UiKindOf;
template <>
struct UiKindOf<RectTransform> {
    static constexpr unsigned bit = kUiRect;
};
template <>
struct UiKindOf<Graphic> {
    static constexpr unsigned bit = kUiGraphic;
};
template <>
struct UiKindOf<CanvasGroup> {
    static constexpr unsigned bit = kUiGroup;
};
template <>
struct UiKindOf<RectMask> {
    static constexpr unsigned bit = kUiMask;
};
template <>
struct UiKindOf<Canvas> {
    static constexpr unsigned bit = kUiCanvas;
};
template <>
struct UiKindOf<CanvasScaler> {
    static constexpr unsigned bit = kUiScaler;
};

// The node's first live component of that role, or nullptr.
template <typename T>
T* FindUi(const Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if ((UiKindsOf(*c) & UiKindOf<T>::bit) && !c->IsDestroying()) return static_cast<T*>(c);
    }
    return nullptr;
}

}  // namespace engine::ui
