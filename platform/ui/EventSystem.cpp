/*
 * Turns the frame's pointer events into handler calls on UI nodes. Each event is raycast against
 * the draw list, and the hit node's ancestors are searched for the nearest handler of each kind,
 * so press, drag, hover and selection can have different targets. The single pointer_ record
 * carries those targets from press through moves to release, and handlers receive it directly, so
 * it must be up to date before each call. Targets are held as weak references because a handler
 * may destroy nodes.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Guard.h"
#include "platform/core/Input.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

#include <vector>

namespace engine::ui {

namespace {

template <typename I>
bool Accepts(const I& /*handler*/) {
    return true;
}

// A drag handler that declines is passed over, so the search goes on to its ancestors. Execute
// does not ask again: the answer at press time holds for the whole gesture.
template <>
bool Accepts<IDragHandler>(const IDragHandler& handler) {
    return handler.AcceptsDrag();
}

template <typename I>
bool HasHandler(const Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        if (const I* handler = dynamic_cast<I*>(c); handler && Accepts(*handler)) return true;
    }
    return false;
}

// The first node from `start` upwards with an enabled handler of kind I.
template <typename I>
Node* FindHandler(Node* start) {
    for (Node* n = start; n; n = n->Parent()) {
        if (HasHandler<I>(*n)) return n;
    }
    return nullptr;
}

// Calls every enabled handler of kind I on the node, each guarded.
template <typename I, typename F>
void Execute(const Ref<Node>& target, const char* what, F&& call) {
    Node* node = target.TryGet();
    if (!node || !node->ActiveInHierarchy()) return;
    // Collected first, because a handler may add, remove or destroy components while the node's
    // list is being walked.
    std::vector<Ref<Component>> handlers;
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c)) handlers.emplace_back(c);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.TryGet();
        // Checked again: an earlier handler in this round may have destroyed or disabled this one.
        if (!c || !c->IsActiveAndEnabled()) continue;
        I* handler = dynamic_cast<I*>(c);
        Guard(what, [&] { call(*handler); });
    }
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(&world) {
    // The layout pass registers its input system first, so rects are placed
    // before the first raycast of the frame.
    UiSystem::Of(*world_);
    system_ = world_->AddSystem(Phase::Input, [this] { RunFrame(); });
}

EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Of(World& world) { return world.Service<EventSystem>(); }

// Returns hits front to back. An element must pass the canvas filter, the raycast flags, the clip,
// its own rect and finally the graphic's filter, which runs last and only for points inside the
// rect.
std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screenPoint, const Canvas* only) const {
    CollectDrawList(*world_, scratch_);
    std::vector<RaycastHit> hits;
    const Canvas* lastCanvas = nullptr;
    Vec2 worldPoint;
    // Walks the draw order backwards, since what is drawn last lies on top.
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) {
        const UiElement& e = *it;
        if (only && e.canvas != only) continue;
        if (!e.blocksRaycasts || !e.graphic->RaycastTarget()) continue;
        // Neighbouring elements usually share a canvas, so the world point is recomputed only when
        // the canvas changes.
        if (e.canvas != lastCanvas) {
            lastCanvas = e.canvas;
            worldPoint = e.canvas->ScreenToWorld(screenPoint);
        }
        if (e.clip && !e.clip->Contains(worldPoint)) continue;
        // The clip is tested in world space but the rect in the element's own space. A transform
        // without an inverse, such as one scaled to zero, cannot be hit.
        const auto local = e.world.ApplyInverse(worldPoint);
        if (!local || !e.rect.Contains(*local)) continue;
        // Starts false, so a filter that fails inside the guard counts as a miss.
        bool valid = false;
        Guard("raycast filter", [&] { valid = e.graphic->IsRaycastLocationValid(screenPoint); });
        if (!valid) continue;
        hits.push_back({e.graphic, &e.graphic->GetNode()});
    }
    return hits;
}

Node* EventSystem::Raycast(Vec2 screenPoint) const {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().node;
}

// Answers from the last processed event, so UI that moves under a still pointer is not noticed,
// and the answer outlasts the release.
bool EventSystem::IsPointerOverUi() const { return pointer_.pointerCurrentRaycast.Alive(); }

void EventSystem::SetSelected(Node* node) {
    Node* current = selected_.TryGet();
    if (current == node) return;
    if (current) {
        // Runs while selected_ still names the old node; the new one is stored only afterwards.
        Execute<ISelectHandler>(selected_, "deselect handler", [](ISelectHandler& h) { h.OnDeselect(); });
    }
    selected_ = Ref<Node>(node);
    if (node) Execute<ISelectHandler>(selected_, "select handler", [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::RunFrame() {
    if (!enabled_) return;
    // Copied: a handler may inject further input for the next frame.
    const std::vector<PointerEvent> events = world_->GetInput().PointerEvents();
    for (const PointerEvent& e : events) Process(e);
}

void EventSystem::Process(const PointerEvent& event) {
    switch (event.action) {
        case PointerAction::Down:
            if (pointer_.pressed) ProcessUp(pointer_.position);  // a lost release
            ProcessDown(event.position);
            break;
        case PointerAction::Move:
            ProcessMove(event.position);
            break;
        case PointerAction::Up:
            // A release without a press, for example one whose press came while the system was
            // disabled, is ignored.
            if (pointer_.pressed) ProcessUp(event.position);
            break;
    }
}

void EventSystem::UpdateHover(Node* hit) {
    Node* enterTarget = hit ? FindHandler<IPointerEnterHandler>(hit) : nullptr;
    // Moving between children of the same enter target changes nothing and calls no handlers.
    if (pointer_.pointerEnter == enterTarget) return;
    if (pointer_.pointerEnter.Alive()) {
        Execute<IPointerExitHandler>(pointer_.pointerEnter, "pointer exit handler",
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    }
    pointer_.pointerEnter = Ref<Node>(enterTarget);
    if (enterTarget) {
        Execute<IPointerEnterHandler>(pointer_.pointerEnter, "pointer enter handler",
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    }
}

void EventSystem::ProcessDown(Vec2 position) {
    Node* hit = Raycast(position);
    // The whole record is reset before any handler runs, so nothing from the previous gesture
    // leaks into this one.
    pointer_.position = position;
    pointer_.pressPosition = position;
    pointer_.delta = {};
    pointer_.used = false;
    pointer_.pressed = true;
    pointer_.dragging = false;
    pointer_.eligibleForClick = true;
    pointer_.pointerCurrentRaycast = Ref<Node>(hit);
    pointer_.pointerPressRaycast = Ref<Node>(hit);
    UpdateHover(hit);

    SetSelected(hit ? FindHandler<ISelectHandler>(hit) : nullptr);

    Node* press = hit ? FindHandler<IPointerDownHandler>(hit) : nullptr;
    // A node with only a click handler still becomes the press target, or the release would have
    // nothing to match. The down call below then finds no handler and does nothing.
    if (!press && hit) press = FindHandler<IPointerClickHandler>(hit);
    pointer_.pointerPress = Ref<Node>(press);
    if (press) {
        Execute<IPointerDownHandler>(pointer_.pointerPress, "pointer down handler",
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    }
    // Searched separately from the press: for a button inside a scroll view, the press goes to the
    // button and the drag to the view.
    Node* drag = hit ? FindHandler<IDragHandler>(hit) : nullptr;
    pointer_.pointerDrag = Ref<Node>(drag);
    if (drag) {
        Execute<IInitializePotentialDragHandler>(
            pointer_.pointerDrag, "drag start handler",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
    }
}

void EventSystem::ProcessMove(Vec2 position) {
    // Taken before position is overwritten, so it covers this event's step only.
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    Node* hit = Raycast(position);
    pointer_.pointerCurrentRaycast = Ref<Node>(hit);
    // Hover follows the pointer only while it is pressed.
    if (pointer_.pressed) UpdateHover(hit);
    if (!pointer_.pressed || !pointer_.pointerDrag.Alive()) return;

    // Measured from the press point, so small steps add up: with a threshold of 10, steps of 4 in
    // one direction start the drag on the third, at 12.
    if (!pointer_.dragging && (position - pointer_.pressPosition).Length() >= dragThreshold_) {
        pointer_.dragging = true;
        Execute<IBeginDragHandler>(pointer_.pointerDrag, "begin drag handler",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        // A drag taken by another object (a scroll view under a button)
        // releases the press: no click follows.
        if (!(pointer_.pointerPress == pointer_.pointerDrag.TryGet())) {
            Execute<IPointerUpHandler>(pointer_.pointerPress, "pointer up handler",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.eligibleForClick = false;
            pointer_.pointerPress.Reset();
        }
    }
    // Also reached by the move that began the drag, so OnBeginDrag is followed by an OnDrag in the
    // same event.
    if (pointer_.dragging) {
        Execute<IDragHandler>(pointer_.pointerDrag, "drag handler", [&](IDragHandler& h) { h.OnDrag(pointer_); });
    }
}

void EventSystem::ProcessUp(Vec2 position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    Node* hit = Raycast(position);
    pointer_.pointerCurrentRaycast = Ref<Node>(hit);

    if (pointer_.pointerPress.Alive()) {
        Execute<IPointerUpHandler>(pointer_.pointerPress, "pointer up handler",
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
        // The up handlers have already run, but the target is sought from the node hit before
        // them. A click needs the release to resolve to the same node as the press, so sliding off
        // a button cancels it.
        Node* clickTarget = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
        if (pointer_.eligibleForClick && clickTarget && pointer_.pointerPress == clickTarget) {
            Execute<IPointerClickHandler>(pointer_.pointerPress, "pointer click handler",
                                          [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
        }
    }
    // Comes after the up and click calls, and applies even when the press was released early by
    // the drag.
    if (pointer_.dragging && pointer_.pointerDrag.Alive()) {
        Execute<IEndDragHandler>(pointer_.pointerDrag, "end drag handler",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    }
    // Cleared only now, so the handlers above could still read the state of the gesture.
    pointer_.pressed = false;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pointer_.pointerPress.Reset();
    pointer_.pointerDrag.Reset();
    // A finger that lifts leaves whatever it was over.
    UpdateHover(nullptr);
}

}  // namespace engine::ui
