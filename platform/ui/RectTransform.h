#pragma once
// The rectangle of a UI node: anchors in the parent's rect, a pivot, a size
// delta and an anchored position. The node's local position stays the single
// truth for where the node is (tweens move it directly); the rect keeps the
// anchor reference point it last placed the node against and shifts the node
// when the parent's rect changes, so anchored positions hold across screen
// sizes. A plain node without a rect (a grouping node) spans the rect above
// it, so the rects below it anchor to that one. World space is reference units shared by every overlay canvas:
// x right, y up, origin at the screen centre.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

#include <array>

namespace engine::ui {

class Canvas;

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    // Half-open, so an empty rect contains nothing.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;

    static Rect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
};

enum class Axis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Component {
public:
    // The node's rect, or nullptr for a plain node.
    static RectTransform* Of(const Node& node);
    // The node's rect, added with the defaults when missing.
    static RectTransform& Ensure(Node& node);

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    // Keeps the anchored position: the rect moves around the new pivot.
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);

    // The pivot's offset from the anchor reference point.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);

    // Puts the pivot at `local` in the parent's space (what layouts do).
    void PlaceAt(Vec2 local);

    // The actual size: size delta plus the anchors' share of the parent's size.
    Vec2 Size() const;
    // Sets the size delta so that Size() becomes `size` with the current anchors.
    void SetSize(Vec2 size);
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rect in the node's own space (origin at the pivot).
    Rect GetRect() const;
    // World corners: bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> WorldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    // The rect of `other` in this node's space (bounds of its corners).
    Rect RectIn(const RectTransform& other) const;

    // Screen pixels (y down) to this node's local space and back, through
    // the canvas this node sits on.
    Vec2 ScreenToLocal(Vec2 screen) const;
    Vec2 LocalToScreen(Vec2 local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Applies a change of the parent's rect to the node's local position
    // (keeping the anchored position). Run by the UI pass every frame and by
    // every reader above.
    void SyncAnchoring() const;
    // The same with the parent's size and rect corner already known (walks).
    void SyncAnchoringIn(Vec2 parentSize, Vec2 parentRectMin) const;
    Vec2 SizeIn(Vec2 parentSize) const;

    // The canvas that drives this rect (its node carries the canvas), if any.
    void SetDrivenBy(Canvas* canvas);
    const Canvas* DrivenBy() const { return drivenBy_.TryGet(); }

    void Awake() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    // The children anchor to this rect: the layout pass re-anchors them.
    void Changed();
    Vec2 AnchorReference() const;  // in the parent's space
    Vec2 AnchorReferenceIn(Vec2 parentSize, Vec2 parentRectMin) const;
    Vec2 ParentSize() const;
    Vec2 ParentRectMin() const;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Ref<Canvas> drivenBy_;

    // The anchor reference point the node was last placed against.
    mutable Vec2 placedReference_;
    mutable Ref<Node> placedParent_;
    mutable bool placed_ = false;
    // An anchored position from a template, applied once the tree is built.
    mutable bool pendingAnchored_ = false;
    mutable Vec2 pendingAnchoredValue_;
};

}  // namespace engine::ui
