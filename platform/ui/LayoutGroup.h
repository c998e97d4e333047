#pragma once
// Layout groups place their active children in sibling order inside their
// rect (less padding): horizontal and vertical rows with spacing, alignment,
// optional control and expansion of the children's sizes, and grids of fixed
// cells. A content size fitter grows a rect to what its layout group (or
// text) needs, as scroll contents do. Inactive children take no place.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <vector>

namespace engine::ui {

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    const Padding& GetPadding() const { return padding_; }
    void SetPadding(const Padding& p) { padding_ = p; }
    TextAnchor ChildAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }

    // Places the children now.
    virtual void SetLayout() = 0;
    // The size the children need, padding included.
    virtual Vec2 PreferredSize() const = 0;

    void Awake() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

protected:
    // Active children with a rect, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Alignment along x (0 left .. 1 right) and y (0 top .. 1 bottom).
    Vec2 AlignmentFactors() const;
    // Places a child's rect with its top-left corner at `topLeft` (offsets from
    // the group's top-left corner, y down) and the given size.
    void PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size) const;

    Padding padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float s) { spacing_ = s; }
    void SetChildControl(bool width, bool height) {
        childControlWidth_ = width;
        childControlHeight_ = height;
    }
    void SetChildForceExpand(bool width, bool height) {
        childForceExpandWidth_ = width;
        childForceExpandHeight_ = height;
    }

    void SetLayout() override;
    Vec2 PreferredSize() const override;

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
    float spacing_ = 0.0f;
    bool childControlWidth_ = false;
    bool childControlHeight_ = false;
    bool childForceExpandWidth_ = false;
    bool childForceExpandHeight_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 s) { cellSize_ = s; }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 s) { spacing_ = s; }
    void SetStartCorner(Corner c) { startCorner_ = c; }
    void SetStartAxis(StartAxis a) { startAxis_ = a; }
    void SetConstraint(Constraint c, int count) {
        constraint_ = c;
        constraintCount_ = count < 1 ? 1 : count;
    }

    // Columns and rows for `childCount` children in the current rect.
    std::pair<int, int> GridShape(int childCount) const;

    void SetLayout() override;
    Vec2 PreferredSize() const override;

    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    Vec2 cellSize_{100.0f, 100.0f};
    Vec2 spacing_;
    Corner startCorner_ = Corner::UpperLeft;
    StartAxis startAxis_ = StartAxis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

class ContentSizeFitter : public Component {
public:
    enum class Fit { Unconstrained, PreferredSize };

    Fit HorizontalFit() const { return horizontal_; }
    Fit VerticalFit() const { return vertical_; }
    void SetFit(Fit horizontal, Fit vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }

    // Resizes the rect to the preferred size of the layout group or text on
    // the same node.
    void Apply();

    void Awake() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& fields) override;
    void Save(nlohmann::json& fields) const override;

private:
    Fit horizontal_ = Fit::Unconstrained;
    Fit vertical_ = Fit::Unconstrained;
};

}  // namespace engine::ui
