#pragma once
// The per-world event system. In the Input phase (before component updates
// of the same frame) it takes the frame's pointer events in order, raycasts
// each one front-most first over the graphics of every root canvas, and
// delivers pointer down, up, click, enter, exit and drag (begin, drag, end)
// to the handlers above the node that was hit. A graphic catches the
// pointer when it is a raycast target on an active node, no canvas group
// above blocks raycasts, the point lies in its rect and every rect mask
// above it, and its own hit filter accepts the point. Whatever is in front
// catches the tap, so a covered node is never reached.

#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiWalk.h"

#include <vector>

namespace engine {
class World;
struct PointerEvent;
}

namespace engine::ui {

class Canvas;

struct RaycastHit {
    Graphic* graphic = nullptr;
    Node* node = nullptr;
};

class EventSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Of(World& world);

    // Everything under the point, front-most first; with `only`, the graphics
    // of that canvas alone.
    std::vector<RaycastHit> RaycastAll(Vec2 screenPoint, const Canvas* only = nullptr) const;
    // The front-most node under the point, or nullptr.
    Node* Raycast(Vec2 screenPoint) const;
    // True while the pointer is over a graphic that catches it.
    bool IsPointerOverUi() const;

    // Movement in screen pixels before a press turns into a drag.
    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    const PointerEventData& Pointer() const { return pointer_; }
    Node* Selected() const { return selected_.TryGet(); }
    void SetSelected(Node* node);

    // One pointer event, as the Input phase delivers it.
    void Process(const PointerEvent& event);

private:
    void ProcessDown(Vec2 position);
    void ProcessMove(Vec2 position);
    void ProcessUp(Vec2 position);
    void UpdateHover(Node* hit);
    void RunFrame();

    World* world_;
    int system_ = 0;
    PointerEventData pointer_;
    Ref<Node> selected_;
    float dragThreshold_ = 10.0f;
    bool enabled_ = true;
    mutable std::vector<UiElement> scratch_;
};

}  // namespace engine::ui
