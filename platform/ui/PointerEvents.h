#pragma once
// Pointer events and the handler interfaces components implement to get
// them. The event system finds a handler by walking up from the node that
// was hit, so a button's child image delivers the tap to the button.

#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace engine::ui {

struct PointerEventData {
    Vec2 position;       // screen pixels, y down
    Vec2 pressPosition;  // where the current press began
    Vec2 delta;          // movement since the previous event
    Ref<Node> pointerCurrentRaycast;  // the node hit now
    Ref<Node> pointerPressRaycast;    // the node hit when the press began
    Ref<Node> pointerPress;           // the press (or click) handler's node
    Ref<Node> pointerDrag;            // the drag handler's node
    Ref<Node> pointerEnter;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool used = false;  // a handler may mark the event consumed
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};

// Sent to the drag handler when a press begins (before any movement), so a
// scroll view can stop its inertia.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
    // False lets the drag pass to a handler further up (a slider that is
    // not interactable inside a scroll view).
    virtual bool AcceptsDrag() const { return true; }
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Selection follows presses: pressing a selectable selects it, pressing
// anything else deselects it (an input field ends its edit).
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

}  // namespace engine::ui
