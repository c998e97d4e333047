/*
 * Two separate walks carry state down the node tree. The drawing walk finds root canvases with
 * FindCanvases, gathers their graphics with Visit, queues nested canvases that sort on their own
 * as further layers, and joins the layers by sort order. The sync walk re-anchors rects from
 * parent to child, following the dirty marks and clearing them as it goes. The drawing walk takes
 * node positions as they stand and clears no marks, so layout changes should be synced before a
 * draw list is collected.
 */
#include "platform/ui/UiWalk.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentLookup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Undoes the translation first, then multiplies by the inverse of the 2x2 part. With a = d = 2, b
// = c = 0, tx = 10 and ty = 0, the point (14, 6) has det 4 and maps back to (2, 3).
std::optional<Vec2> Affine2::ApplyInverse(Vec2 p) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float x = p.x - tx;
    const float y = p.y - ty;
    return Vec2{(d * x - c * y) / det, (-b * x + a * y) / det};
}

// The argument is applied first and this map second, so the child's offset is scaled and rotated
// by the parent. A parent with scale 2 at tx = 10 puts a child at tx = 3 at 2*3+10 = 16.
Affine2 Affine2::Then(const Affine2& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d, a * m.tx + c * m.ty + tx,
            b * m.tx + d * m.ty + ty};
}

// Scales, then rotates, then translates; the z parts are dropped. At 90 degrees and scale 1 the
// matrix part is {0, 1, -1, 0}, which turns (1, 0) into (0, 1).
Affine2 Affine2::Local(const Node& node) {
    const float r = node.LocalRotation() * kDegToRad;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    const Vec3& s = node.LocalScale();
    const Vec3& p = node.LocalPosition();
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y};
}

namespace {

struct NodeParts {
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;
};

// Gathers in one pass over the components what the walk needs. The first live component of each
// kind wins, and the static_casts rely on the kind bits from UiKindsOf matching the real type.
NodeParts PartsOf(const Node& node) {
    NodeParts parts;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (c->IsDestroying()) continue;
        const unsigned kinds = UiKindsOf(*c);
        if (kinds == 0) continue;
        if ((kinds & kUiRect) && !parts.rect) parts.rect = static_cast<RectTransform*>(c);
        if ((kinds & kUiGraphic) && !parts.graphic) parts.graphic = static_cast<Graphic*>(c);
        if ((kinds & kUiGroup) && !parts.group) parts.group = static_cast<CanvasGroup*>(c);
        if ((kinds & kUiMask) && !parts.mask) parts.mask = static_cast<RectMask*>(c);
        if ((kinds & kUiCanvas) && !parts.canvas) parts.canvas = static_cast<Canvas*>(c);
    }
    return parts;
}

// Visit copies this for each node before changing it, so what one node sets reaches its
// descendants but not its siblings.
struct WalkState {
    Affine2 world;
    Vec2 parentSize;     // the parent's rect size (zero without a rect)
    Vec2 parentRectMin;  // the parent's rect corner in its space
    float alpha = 1.0f;
    bool blocks = true;
    bool interactable = true;
    std::optional<ui::Rect> clip;
    const Canvas* canvas = nullptr;
};

ui::Rect Intersect(const ui::Rect& a, const ui::Rect& b) {
    const Vec2 min{std::max(a.XMin(), b.XMin()), std::max(a.YMin(), b.YMin())};
    // The maximum is never let below the minimum, so rects that miss each other give an empty
    // rect, not a negative size: x ranges 0..10 and 20..30 yield 20..20.
    const Vec2 max{std::max(min.x, std::min(a.XMax(), b.XMax())), std::max(min.y, std::min(a.YMax(), b.YMax()))};
    return ui::Rect::MinMax(min, max);
}

// The axis-aligned box around the transformed rect. All four corners are needed because rotation
// or negative scale can make any of them the extreme; a 10 by 10 square turned 45 degrees gives a
// box about 14.1 wide, so a rotated mask clips to more than its own shape.
ui::Rect WorldBounds(const Affine2& m, const ui::Rect& r) {
    const Vec2 corners[4] = {m.Apply(r.Min()), m.Apply({r.XMin(), r.YMax()}), m.Apply(r.Max()),
                             m.Apply({r.XMax(), r.YMin()})};
    Vec2 min = corners[0];
    Vec2 max = corners[0];
    for (const Vec2& p : corners) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return ui::Rect::MinMax(min, max);
}

// A nested canvas that sorts on its own, met during a walk: drawn later as a
// layer of its own, with the state its parent handed down.
struct DeferredCanvas {
    const Node* node;
    WalkState parent;
    int sortOrder;
};

// Null also for a canvas that is disabled or does not override sorting; its node is then walked
// inline as part of the parent's layer.
const Canvas* SortingCanvas(const Node& node) {
    const Canvas* canvas = FindUi<Canvas>(node);
    return canvas && canvas->Enabled() && canvas->OverrideSorting() ? canvas : nullptr;
}

void Visit(const Node& node, const WalkState& parent, std::vector<UiElement>& out,
           std::vector<DeferredCanvas>& deferred) {
    const NodeParts parts = PartsOf(node);
    WalkState state = parent;
    state.world = parent.world.Then(Affine2::Local(node));
    ui::Rect rect;
    if (parts.rect) {
        const Vec2 size = parts.rect->SizeIn(parent.parentSize);
        const Vec2 pivot = parts.rect->Pivot();
        // The local origin is the pivot: a 100 by 40 rect with pivot (0.5, 0.5) starts at (-50,
        // -20).
        rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        state.parentSize = size;
        state.parentRectMin = rect.Min();
    }  // a plain node passes its parent's rect on to its children
    if (parts.group && parts.group->Enabled()) {
        // Alphas multiply down the tree, so 0.5 inside 0.5 gives 0.25, while a group that ignores
        // its parents restarts at its own 0.5. The clip is not reset by such a group.
        state.alpha = parts.group->IgnoreParentGroups() ? parts.group->Alpha() : state.alpha * parts.group->Alpha();
        state.blocks = (parts.group->IgnoreParentGroups() || parent.blocks) && parts.group->BlocksRaycasts();
        state.interactable = (parts.group->IgnoreParentGroups() || parent.interactable) && parts.group->Interactable();
    }
    // Runs before the graphic is pushed, so a mask also clips the graphic on its own node.
    if (parts.mask && parts.mask->Enabled() && parts.rect) {
        const ui::Rect bounds = WorldBounds(state.world, rect);
        state.clip = state.clip ? Intersect(*state.clip, bounds) : bounds;
    }
    if (parts.graphic && parts.graphic->Enabled() && parts.rect) {
        // A node's graphic goes in before those of its children, which therefore draw over it.
        out.push_back({parts.graphic, state.world, rect, state.alpha, state.blocks, state.interactable, state.clip,
                       state.canvas});
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        if (const Canvas* own = SortingCanvas(*child)) {
            // The handed-down state keeps alpha, clip and hit flags, and still names the root
            // canvas, so only the drawing order of this subtree differs.
            deferred.push_back({child, state, own->SortOrder()});
        } else {
            Visit(*child, state, out, deferred);
        }
    }
}

// parentWorld leaves out the canvas node's own transform, because Visit applies that itself;
// including it would apply it twice.
struct CanvasRoot {
    const Node* node;
    const Canvas* canvas;
    Affine2 parentWorld;
};

// Root canvases: the first canvas on each branch from the roots down.
void FindCanvases(const Node& node, const Affine2& parentWorld, std::vector<CanvasRoot>& out) {
    // The search stops at an enabled canvas, since Visit deals with those nested below it. A
    // disabled canvas is passed through, and one further down can still become a root.
    if (const Canvas* canvas = FindUi<Canvas>(node); canvas && canvas->Enabled()) {
        out.push_back({&node, canvas, parentWorld});
        return;
    }
    const Affine2 world = parentWorld.Then(Affine2::Local(node));
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        if (child->ActiveSelf() && !child->IsDestroying()) FindCanvases(*child, world, out);
    }
}

// The second mark leads the walk through clean ancestors to a dirty node deeper down.
bool NeedsSync(const Node& node) { return node.LayoutDirty() || node.LayoutDirtyBelow(); }

// `all`: the parent's rect may have changed, so every rect below re-anchors;
// otherwise only the marked nodes below are visited.
void SyncVisit(const Node& node, Vec2 parentSize, Vec2 parentRectMin, bool all, bool inactiveToo) {
    all = all || node.LayoutDirty();
    node.ClearLayoutDirty();
    const RectTransform* rect = nullptr;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        const Component* c = node.ComponentAt(i);
        if ((UiKindsOf(*c) & kUiRect) && !c->IsDestroying()) {
            rect = static_cast<const RectTransform*>(c);
            break;
        }
    }
    // A plain node passes its parent's rect on to its children.
    Vec2 size = parentSize;
    Vec2 rectMin = parentRectMin;
    if (rect) {
        // The parent is anchored before its size is read for the children, which anchor against
        // that size.
        rect->SyncAnchoringIn(parentSize, parentRectMin);
        size = rect->SizeIn(parentSize);
        rectMin = {-rect->Pivot().x * size.x, -rect->Pivot().y * size.y};
    }
    // Inactive subtrees wait: their rect getters sync on demand, and they are
    // marked again when they are activated.
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        if (!(inactiveToo || child->ActiveSelf()) || child->IsDestroying()) continue;
        if (all || NeedsSync(*child)) SyncVisit(*child, size, rectMin, all, inactiveToo);
    }
}

}  // namespace

void CollectDrawList(World& world, std::vector<UiElement>& out) {
    out.clear();
    std::vector<CanvasRoot> canvases;
    for (const Node* root : world.Roots()) {
        if (root->ActiveSelf() && !root->IsDestroying()) FindCanvases(*root, Affine2{}, canvases);
    }
    // Each root canvas and each nested canvas that sorts on its own is one
    // layer; layers draw by sort order, ties in the order they were met.
    struct Layer {
        int sortOrder;
        std::vector<UiElement> elements;
    };
    std::vector<Layer> layers;
    std::vector<DeferredCanvas> deferred;
    for (const CanvasRoot& c : canvases) {
        WalkState state;
        state.world = c.parentWorld;
        state.canvas = c.canvas;
        layers.push_back({c.canvas->SortOrder(), {}});
        Visit(*c.node, state, layers.back().elements, deferred);
    }
    // Indexed, because Visit may append to `deferred` and reallocate it. Canvases nested inside a
    // deferred one are picked up by this same loop.
    for (size_t i = 0; i < deferred.size(); ++i) {
        const DeferredCanvas d = deferred[i];  // copied: the walk may add more
        layers.push_back({d.sortOrder, {}});
        Visit(*d.node, d.parent, layers.back().elements, deferred);
    }
    // Stability keeps ties in discovery order: layers with sort orders 0, 5, 0 come out as first,
    // third, second.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.sortOrder < b.sortOrder; });
    for (Layer& layer : layers) out.insert(out.end(), layer.elements.begin(), layer.elements.end());
}

void SyncAllRects(World& world) {
    for (const Node* root : world.Roots()) {
        if (root->ActiveSelf() && !root->IsDestroying() && NeedsSync(*root)) SyncVisit(*root, {}, {}, false, false);
    }
}

// `root` itself is not re-anchored: its present size and pivot are the starting point, and
// everything below is visited whether marked or not.
void SyncRectsUnder(const Node& root) {
    const RectTransform* rect = FindUi<RectTransform>(root);
    const Vec2 size = rect ? rect->Size() : Vec2{};
    const Vec2 rectMin = rect ? Vec2{-rect->Pivot().x * size.x, -rect->Pivot().y * size.y} : Vec2{};
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        if (!root.Child(i)->IsDestroying()) SyncVisit(*root.Child(i), size, rectMin, true, true);
    }
}

}  // namespace engine::ui
