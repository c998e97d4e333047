/*
 * Keeps a node's local position tied to anchors on the nearest rect above it. The node holds the
 * actual position, and placedReference_ remembers the anchor point it was last placed against;
 * SyncAnchoring compares that with the present anchor point and shifts the node by the difference.
 * Anchor, pivot and size setters store the value and mark the layout dirty, and position queries
 * sync first, so even const calls can move the node. While a canvas drives the rect, anchoring is
 * off.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentLookup.h"
#include "platform/ui/UiJson.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace engine::ui {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 LerpVec(Vec2 a, Vec2 b, Vec2 t) { return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)}; }

}  // namespace

RectTransform* RectTransform::Of(const Node& node) { return FindUi<RectTransform>(node); }

RectTransform& RectTransform::Ensure(Node& node) {
    if (RectTransform* rect = Of(node)) return *rect;
    return node.AddComponent<RectTransform>();
}

void RectTransform::Changed() {
    if (Node* node = TryNode()) node->MarkLayoutDirty();
}

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }

void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Settles the position under the old anchors first, so the next sync shifts by the anchor
    // change and the anchored position survives. In a 200 wide parent with a centred pivot, moving
    // both x anchors from 0.5 to 0 takes the reference from 0 to -100; a node at 10 goes to -90,
    // still 10 from its anchor.
    SyncAnchoring();
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}

void RectTransform::SetPivot(Vec2 v) {
    if (v == pivot_) return;
    SyncAnchoring();
    pivot_ = v;
    Changed();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Changed();
}

namespace {

// The rect a node's anchors refer to: the parent's, or, through plain group
// nodes without a rect, the nearest rect above (a plain node spans its parent).
const RectTransform* AnchorRect(const Node& node) {
    for (const Node* n = node.Parent(); n; n = n->Parent()) {
        if (const RectTransform* rect = RectTransform::Of(*n)) return rect;
    }
    return nullptr;
}

}  // namespace

Vec2 RectTransform::ParentSize() const {
    const RectTransform* rect = AnchorRect(GetNode());
    return rect ? rect->Size() : Vec2{};
}

Vec2 RectTransform::ParentRectMin() const {
    const RectTransform* rect = AnchorRect(GetNode());
    if (!rect) return {};
    return -Mul(rect->Pivot(), rect->Size());
}

Vec2 RectTransform::AnchorReference() const { return AnchorReferenceIn(ParentSize(), ParentRectMin()); }

Vec2 RectTransform::AnchorReferenceIn(Vec2 parentSize, Vec2 parentRectMin) const {
    // The pivot picks the point between the two anchors. For a 200 wide parent starting at -100,
    // anchors 0 and 0.5 with pivot 0.5 give 0.25, so x = -100 + 50 = -50.
    return parentRectMin + Mul(parentSize, LerpVec(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::SyncAnchoring() const {
    if (drivenBy_.Alive()) return;
    SyncAnchoringIn(ParentSize(), ParentRectMin());
}

void RectTransform::SyncAnchoringIn(Vec2 parentSize, Vec2 parentRectMin) const {
    if (drivenBy_.Alive()) return;
    Node& node = GetNode();
    const Vec2 reference = AnchorReferenceIn(parentSize, parentRectMin);
    // A loaded anchored position waits until here because it needs the parent's size; it replaces
    // x and y and keeps z.
    if (pendingAnchored_) {
        pendingAnchored_ = false;
        const Vec3 p = node.LocalPosition();
        node.SetLocalPosition({reference.x + pendingAnchoredValue_.x, reference.y + pendingAnchoredValue_.y, p.z});
        placedReference_ = reference;
        placedParent_ = Ref<Node>(node.Parent());
        placed_ = true;
        return;
    }
    if (!placed_ || !(placedParent_ == node.Parent())) {
        // First placement or a new parent: the node stays where it is.
        placedReference_ = reference;
        placedParent_ = Ref<Node>(node.Parent());
        placed_ = true;
        return;
    }
    if (reference == placedReference_) return;
    // Adding the shift, rather than recomputing the position, keeps moves made directly on the
    // node. With both x anchors at 1, a centred-pivot parent growing from 200 to 300 moves the
    // reference from 100 to 150 and the node by 50.
    const Vec2 shift = reference - placedReference_;
    const Vec3 p = node.LocalPosition();
    node.SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
    placedReference_ = reference;
}

Vec2 RectTransform::AnchoredPosition() const {
    if (drivenBy_.Alive()) return {};
    SyncAnchoring();
    return GetNode().LocalPosition().xy() - placedReference_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (drivenBy_.Alive()) return;
    // Drops a loaded value still waiting, which the next sync would otherwise write over this one.
    pendingAnchored_ = false;
    Node& node = GetNode();
    const Vec2 reference = AnchorReference();
    node.SetLocalPosition({reference.x + v.x, reference.y + v.y, node.LocalPosition().z});
    placedReference_ = reference;
    placedParent_ = Ref<Node>(node.Parent());
    placed_ = true;
}

void RectTransform::PlaceAt(Vec2 local) { SetAnchoredPosition(local - AnchorReference()); }

Vec2 RectTransform::Size() const {
    // Only a root canvas dictates the size; under any other canvas the anchors and sizeDelta_
    // still decide.
    if (const Canvas* canvas = drivenBy_.TryGet(); canvas && canvas->IsRootCanvas()) return canvas->Size();
    // Unstretched anchors: the parent's size does not matter (the common case).
    if (anchorMin_ == anchorMax_) return sizeDelta_;
    return sizeDelta_ + Mul(anchorMax_ - anchorMin_, ParentSize());
}

Vec2 RectTransform::SizeIn(Vec2 parentSize) const {
    if (const Canvas* canvas = drivenBy_.TryGet(); canvas && canvas->IsRootCanvas()) return canvas->Size();
    return sizeDelta_ + Mul(anchorMax_ - anchorMin_, parentSize);
}

// Inverse of Size: with anchors 0 and 1 in a 200 wide parent, a width of 150 is stored as -50.
void RectTransform::SetSize(Vec2 size) { SetSizeDelta(size - Mul(anchorMax_ - anchorMin_, ParentSize())); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vec2 parent = ParentSize();
    Vec2 delta = sizeDelta_;
    if (axis == Axis::Horizontal) {
        delta.x = size - (anchorMax_.x - anchorMin_.x) * parent.x;
    } else {
        delta.y = size - (anchorMax_.y - anchorMin_.y) * parent.y;
    }
    SetSizeDelta(delta);
}

Rect RectTransform::GetRect() const {
    const Vec2 size = Size();
    // The pivot is the local origin: a 100 x 40 rect with pivot (0, 1) spans x 0 to 100 and y -40
    // to 0.
    const Vec2 min = -Mul(pivot_, size);
    return {min.x, min.y, size.x, size.y};
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    SyncAnchoring();
    const Rect r = GetRect();
    const Node& node = GetNode();
    return {node.TransformPoint({r.XMin(), r.YMin()}), node.TransformPoint({r.XMin(), r.YMax()}),
            node.TransformPoint({r.XMax(), r.YMax()}), node.TransformPoint({r.XMax(), r.YMin()})};
}

namespace {

// For a rotated rect this box is larger than the rect itself.
Rect Bounds(const std::array<Vec2, 4>& points) {
    Vec2 min = points[0];
    Vec2 max = points[0];
    for (const Vec2& p : points) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return Rect::MinMax(min, max);
}

}  // namespace

Rect RectTransform::WorldRect() const { return Bounds(WorldCorners()); }

Rect RectTransform::RectIn(const RectTransform& other) const {
    std::array<Vec2, 4> corners = other.WorldCorners();
    for (Vec2& c : corners) c = GetNode().InverseTransformPoint(c);
    return Bounds(corners);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    SyncAnchoring();
    World& world = GetNode().GetWorld();
    return GetNode().InverseTransformPoint(ui::ScreenToWorld(world, screen, &GetNode()));
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const {
    SyncAnchoring();
    World& world = GetNode().GetWorld();
    return ui::WorldToScreen(world, GetNode().TransformPoint(local), &GetNode());
}

// Tested in local space, so a rotated rect is matched by its real shape, not its bounds.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return GetRect().Contains(ScreenToLocal(screen)); }

void RectTransform::SetDrivenBy(Canvas* canvas) {
    drivenBy_ = Ref<Canvas>(canvas);
    // Passing null ends the driving but leaves the anchors and pivot centred; earlier values are
    // not restored.
    if (canvas) {
        anchorMin_ = anchorMax_ = pivot_ = {0.5f, 0.5f};
    }
    Changed();
}

void RectTransform::Awake() {
    Changed();
    SyncAnchoring();
    // The layout pass keeps every rect anchored from now on.
    UiSystem::Of(GetWorld());
}

void RectTransform::Load(const nlohmann::json& fields) {
    anchorMin_ = json::ReadVec2(fields, "anchorMin", anchorMin_);
    anchorMax_ = json::ReadVec2(fields, "anchorMax", anchorMax_);
    pivot_ = json::ReadVec2(fields, "pivot", pivot_);
    // The "size" key holds sizeDelta_, which for stretched anchors is the difference from the
    // anchor span, not the final size.
    sizeDelta_ = json::ReadVec2(fields, "size", sizeDelta_);
    Changed();
    if (fields.contains("anchoredPosition")) {
        pendingAnchored_ = true;
        pendingAnchoredValue_ = json::ReadVec2(fields, "anchoredPosition", {});
    }
}

void RectTransform::Save(nlohmann::json& fields) const {
    fields["anchorMin"] = json::Write(anchorMin_);
    fields["anchorMax"] = json::Write(anchorMax_);
    fields["pivot"] = json::Write(pivot_);
    fields["size"] = json::Write(sizeDelta_);
    // Left out for a driven rect, whose AnchoredPosition is just zero; without the key, Load
    // leaves no position waiting.
    if (!drivenBy_.Alive()) fields["anchoredPosition"] = json::Write(AnchoredPosition());
}

}  // namespace engine::ui
