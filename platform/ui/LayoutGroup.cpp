/*
 * Works out where a group's children go and how much room they need, in rows, columns or grids,
 * and resizes rects to fit their content. SetLayout collects the children afresh, computes offsets
 * from the group's top-left corner with y down, and hands them to PlaceChild, which converts to
 * y-up local positions. PreferredSize makes the matching measurement without moving anything, and
 * ContentSizeFitter::Apply uses it to size the rect on the same node. Groups and fitters register
 * with UiSystem in Awake and leave it in OnDestroy.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/UiJson.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::ui {

namespace {

// The table index is the enum value, so the names must stay in enum order. AnchorName holds the
// same table for saving, and the two must change together. A name that matches nothing gives
// `fallback`, which lets Load keep the current alignment.
TextAnchor AnchorFromName(const std::string& name, TextAnchor fallback) {
    static const char* const kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i) {
        if (name == kNames[i]) return static_cast<TextAnchor>(i);
    }
    return fallback;
}

const char* AnchorName(TextAnchor a) {
    static const char* const kNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    return kNames[static_cast<int>(a)];
}

}  // namespace

// ---------------------------------------------------------------- base

void LayoutGroup::Awake() { UiSystem::Of(GetWorld()).Add(this); }

void LayoutGroup::OnDestroy() {
    if (UiSystem* ui = GetWorld().FindService<UiSystem>()) ui->Remove(this);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const Node& node = GetNode();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        // A node being destroyed is dropped at once, so it leaves no gap in a layout that runs
        // before it is gone.
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        if (RectTransform* rect = RectTransform::Of(*child)) out.push_back(rect);
    }
    return out;
}

// Splits the anchor index into column and row, then halves each. MiddleRight is 5: 5 % 3 = 2 gives
// x = 1, and 5 / 3 = 1 gives y = 0.5.
Vec2 LayoutGroup::AlignmentFactors() const {
    const int a = static_cast<int>(childAlignment_);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

// Only moves the child; `size` serves to locate its pivot, so callers must pass the size the child
// really has or the corner lands elsewhere.
void LayoutGroup::PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size) const {
    const RectTransform& self = RectTransform::Ensure(const_cast<Node&>(GetNode()));
    const ui::Rect r = self.GetRect();
    const Vec2 pivot = child.Pivot();
    // PlaceAt positions the pivot, so the pivot's share of the size is added to the corner. In a
    // 200 x 100 group with a centred pivot, a 40 x 20 child with a centred pivot at topLeft (10,
    // 10) goes to x = -100 + 10 + 20 = -70, y = 50 - 10 - 10 = 30.
    const Vec2 local{r.XMin() + topLeft.x + size.x * pivot.x, r.YMax() - topLeft.y - size.y * (1.0f - pivot.y)};
    child.PlaceAt(local);
}

void LayoutGroup::Load(const nlohmann::json& fields) {
    if (auto it = fields.find("padding"); it != fields.end() && it->is_array() && it->size() == 4) {
        // [left, right, top, bottom]
        padding_ = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
    }
    childAlignment_ = AnchorFromName(json::ReadString(fields, "childAlignment"), childAlignment_);
}

void LayoutGroup::Save(nlohmann::json& fields) const {
    fields["padding"] = {padding_.left, padding_.right, padding_.top, padding_.bottom};
    fields["childAlignment"] = AnchorName(childAlignment_);
}

// ---------------------------------------------------------------- rows and columns

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    float along = 0.0f;
    float across = 0.0f;
    const auto children = LayoutChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        const Vec2 size = children[i]->Size();
        along += vertical_ ? size.y : size.x;
        across = std::max(across, vertical_ ? size.x : size.y);
    }
    // Spacing goes between children: three of length 50 with spacing 10 need 150 + 20 = 170. The
    // empty check matters because size() is unsigned and size() - 1 would wrap.
    if (!children.empty()) along += spacing_ * static_cast<float>(children.size() - 1);
    if (vertical_) return {across + padding_.left + padding_.right, along + padding_.top + padding_.bottom};
    return {along + padding_.left + padding_.right, across + padding_.top + padding_.bottom};
}

// One body serves rows and columns: the vertical flag decides which of x and y is "along" and
// which "across", and the results are swapped back just before use.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const RectTransform& self = RectTransform::Ensure(GetNode());
    const Vec2 inner{self.Size().x - padding_.left - padding_.right, self.Size().y - padding_.top - padding_.bottom};
    const Vec2 align = AlignmentFactors();

    const int axis = vertical_ ? 1 : 0;
    const float innerAlong = vertical_ ? inner.y : inner.x;
    const float innerAcross = vertical_ ? inner.x : inner.y;
    const float alignAlong = vertical_ ? align.y : align.x;
    const float alignAcross = vertical_ ? align.x : align.y;
    const bool controlAlong = vertical_ ? childControlHeight_ : childControlWidth_;
    const bool controlAcross = vertical_ ? childControlWidth_ : childControlHeight_;
    const bool expandAlong = vertical_ ? childForceExpandHeight_ : childForceExpandWidth_;
    const bool expandAcross = vertical_ ? childForceExpandWidth_ : childForceExpandHeight_;

    float total = spacing_ * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) total += axis ? child->Size().y : child->Size().x;
    const float spare = innerAlong - total;
    // Spare room is shared equally on top of each child's own length. With 300 inside and two
    // children of 100 spaced 20, spare is 80 and extra 40, so slots are 140 long and start at 0
    // and 160. On overflow extra stays 0 and nothing shrinks.
    const float extra = expandAlong && spare > 0.0f ? spare / static_cast<float>(children.size()) : 0.0f;
    // Without expansion the whole run shifts instead: centred, the same spare of 80 puts the
    // children at 40 and 160. A negative spare pushes a centred run past both edges.
    float pos = expandAlong ? 0.0f : spare * alignAlong;

    for (RectTransform* child : children) {
        const Vec2 current = child->Size();
        float along = axis ? current.y : current.x;
        float across = axis ? current.x : current.y;
        const float slot = along + extra;
        float offsetAlong = 0.0f;
        if (controlAlong) {
            along = slot;
        } else {
            // An uncontrolled child keeps its length and is aligned inside its slot: 100 centred
            // in 140 moves by 20.
            offsetAlong = (slot - along) * alignAlong;
        }
        // Stretching across takes both flags; with either one off the child keeps its size and is
        // aligned in the inner space.
        if (controlAcross && expandAcross) across = innerAcross;
        const float offsetAcross = (innerAcross - across) * alignAcross;

        const Vec2 size = axis ? Vec2{across, along} : Vec2{along, across};
        if (controlAlong || (controlAcross && expandAcross)) child->SetSize(size);
        const Vec2 topLeft = axis ? Vec2{padding_.left + offsetAcross, padding_.top + pos + offsetAlong}
                                  : Vec2{padding_.left + pos + offsetAlong, padding_.top + offsetAcross};
        PlaceChild(*child, topLeft, size);
        // Advances by the slot, not the child's length, or uncontrolled children in expanded slots
        // would bunch together.
        pos += slot + spacing_;
    }
}

void HorizontalOrVerticalLayoutGroup::Load(const nlohmann::json& fields) {
    LayoutGroup::Load(fields);
    spacing_ = json::ReadFloat(fields, "spacing", spacing_);
    childControlWidth_ = json::ReadBool(fields, "childControlWidth", childControlWidth_);
    childControlHeight_ = json::ReadBool(fields, "childControlHeight", childControlHeight_);
    childForceExpandWidth_ = json::ReadBool(fields, "childForceExpandWidth", childForceExpandWidth_);
    childForceExpandHeight_ = json::ReadBool(fields, "childForceExpandHeight", childForceExpandHeight_);
}

void HorizontalOrVerticalLayoutGroup::Save(nlohmann::json& fields) const {
    LayoutGroup::Save(fields);
    fields["spacing"] = spacing_;
    fields["childControlWidth"] = childControlWidth_;
    fields["childControlHeight"] = childControlHeight_;
    fields["childForceExpandWidth"] = childForceExpandWidth_;
    fields["childForceExpandHeight"] = childForceExpandHeight_;
}

// ---------------------------------------------------------------- grid

std::pair<int, int> GridLayoutGroup::GridShape(int childCount) const {
    if (childCount <= 0) return {0, 0};
    int columns = 1;
    int rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        columns = constraintCount_;
        // Rounds up so a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
        // rows. The setter and Load keep constraintCount_ at 1 or more, so it can divide.
        rows = (childCount + columns - 1) / columns;
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        columns = (childCount + rows - 1) / rows;
    } else {
        const RectTransform* self = RectTransform::Of(GetNode());
        const Vec2 size = self ? self->Size() : Vec2{};
        if (startAxis_ == StartAxis::Horizontal) {
            const float width = size.x - padding_.left - padding_.right;
            // n cells need only n - 1 gaps, so one spacing is added before dividing: width 320,
            // cells of 100 and spacing 10 give 330 / 110 = 3 columns. The 0.001 keeps float
            // rounding from costing an exact fit its last column, and a rect too narrow for one
            // cell still gets one.
            columns = std::max(1, static_cast<int>(std::floor((width + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
            rows = (childCount + columns - 1) / columns;
        } else {
            const float height = size.y - padding_.top - padding_.bottom;
            rows = std::max(1, static_cast<int>(std::floor((height + spacing_.y + 0.001f) / (cellSize_.y + spacing_.y))));
            columns = (childCount + rows - 1) / rows;
        }
    }
    return {columns, rows};
}

Vec2 GridLayoutGroup::PreferredSize() const {
    const int count = static_cast<int>(LayoutChildren().size());
    const auto [columns, rows] = GridShape(count);
    const float w = columns > 0 ? columns * cellSize_.x + (columns - 1) * spacing_.x : 0.0f;
    const float h = rows > 0 ? rows * cellSize_.y + (rows - 1) * spacing_.y : 0.0f;
    return {w + padding_.left + padding_.right, h + padding_.top + padding_.bottom};
}

void GridLayoutGroup::SetLayout() {
    const auto children = LayoutChildren();
    if (children.empty()) return;
    const int count = static_cast<int>(children.size());
    const auto [columns, rows] = GridShape(count);
    // The cells actually used along each axis decide the alignment offset.
    const int usedColumns = startAxis_ == StartAxis::Horizontal ? std::min(columns, count) : columns;
    // With a vertical start axis and room for 5 rows, 3 children use 3, so centring counts three
    // cells and filling from the bottom begins at row 2, not row 4.
    const int usedRows = startAxis_ == StartAxis::Vertical ? std::min(rows, count) : rows;
    const Vec2 gridSize{usedColumns * cellSize_.x + (usedColumns - 1) * spacing_.x,
                        usedRows * cellSize_.y + (usedRows - 1) * spacing_.y};
    const RectTransform& self = RectTransform::Ensure(GetNode());
    const Vec2 inner{self.Size().x - padding_.left - padding_.right, self.Size().y - padding_.top - padding_.bottom};
    const Vec2 align = AlignmentFactors();
    // Leftover room is split by the alignment factor: a 320 wide grid centred in 400 starts 40 in
    // from the padding.
    const Vec2 start{padding_.left + (inner.x - gridSize.x) * align.x, padding_.top + (inner.y - gridSize.y) * align.y};
    const bool fromRight = startCorner_ == Corner::UpperRight || startCorner_ == Corner::LowerRight;
    const bool fromBottom = startCorner_ == Corner::LowerLeft || startCorner_ == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        // A horizontal start fills a row before the next, a vertical one a column. With 3 columns,
        // index 4 lands in column 1, row 1; with a vertical start and 2 rows, in column 2, row 0.
        int column = startAxis_ == StartAxis::Horizontal ? i % columns : i / rows;
        int row = startAxis_ == StartAxis::Horizontal ? i / columns : i % rows;
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        children[i]->SetSize(cellSize_);
        const Vec2 topLeft{start.x + column * (cellSize_.x + spacing_.x), start.y + row * (cellSize_.y + spacing_.y)};
        PlaceChild(*children[i], topLeft, cellSize_);
    }
}

void GridLayoutGroup::Load(const nlohmann::json& fields) {
    LayoutGroup::Load(fields);
    cellSize_ = json::ReadVec2(fields, "cellSize", cellSize_);
    spacing_ = json::ReadVec2(fields, "spacing", spacing_);
    const std::string corner = json::ReadString(fields, "startCorner", "UpperLeft");
    // Unlike cellSize and spacing, which fall back to their current values, the corner, axis and
    // constraint go to a fixed default when the name is not recognised.
    startCorner_ = corner == "UpperRight"  ? Corner::UpperRight
                   : corner == "LowerLeft"  ? Corner::LowerLeft
                   : corner == "LowerRight" ? Corner::LowerRight
                                            : Corner::UpperLeft;
    startAxis_ = json::ReadString(fields, "startAxis", "Horizontal") == "Vertical" ? StartAxis::Vertical
                                                                                 : StartAxis::Horizontal;
    const std::string constraint = json::ReadString(fields, "constraint", "Flexible");
    constraint_ = constraint == "FixedColumnCount" ? Constraint::FixedColumnCount
                  : constraint == "FixedRowCount"  ? Constraint::FixedRowCount
                                                   : Constraint::Flexible;
    // GridShape divides by this count, so a loaded 0 or negative value is raised to 1.
    constraintCount_ = std::max(1, json::ReadInt(fields, "constraintCount", constraintCount_));
}

void GridLayoutGroup::Save(nlohmann::json& fields) const {
    LayoutGroup::Save(fields);
    // Both lists are indexed by enum value, so they must follow the enumerators' order, and their
    // spellings must match what Load compares.
    static const char* const kCorners[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
    static const char* const kConstraints[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
    fields["cellSize"] = json::Write(cellSize_);
    fields["spacing"] = json::Write(spacing_);
    fields["startCorner"] = kCorners[static_cast<int>(startCorner_)];
    fields["startAxis"] = startAxis_ == StartAxis::Vertical ? "Vertical" : "Horizontal";
    fields["constraint"] = kConstraints[static_cast<int>(constraint_)];
    fields["constraintCount"] = constraintCount_;
}

// ---------------------------------------------------------------- fitter

void ContentSizeFitter::Apply() {
    if (horizontal_ == Fit::Unconstrained && vertical_ == Fit::Unconstrained) return;
    Node& node = GetNode();
    Vec2 preferred;
    // A layout group takes priority over a text on the same node; with neither, the rect is left
    // alone.
    if (const LayoutGroup* group = node.GetComponent<LayoutGroup>()) {
        preferred = group->PreferredSize();
    } else if (Text* text = node.GetComponent<Text>()) {
        preferred = text->PreferredSize();
    } else {
        return;
    }
    RectTransform& rect = RectTransform::Ensure(node);
    // The preferred size was measured before either axis changes, so a Flexible grid that fills
    // rows gets its height from the width it had on entry.
    if (horizontal_ == Fit::PreferredSize) rect.SetSizeWithCurrentAnchors(Axis::Horizontal, preferred.x);
    if (vertical_ == Fit::PreferredSize) rect.SetSizeWithCurrentAnchors(Axis::Vertical, preferred.y);
}

void ContentSizeFitter::Awake() { UiSystem::Of(GetWorld()).Add(this); }

void ContentSizeFitter::OnDestroy() {
    if (UiSystem* ui = GetWorld().FindService<UiSystem>()) ui->Remove(this);
}

void ContentSizeFitter::Load(const nlohmann::json& fields) {
    // Any other string keeps the axis's present setting.
    const auto fit = [&](const char* key, Fit fallback) {
        const std::string v = json::ReadString(fields, key);
        if (v == "PreferredSize") return Fit::PreferredSize;
        if (v == "Unconstrained") return Fit::Unconstrained;
        return fallback;
    };
    horizontal_ = fit("horizontalFit", horizontal_);
    vertical_ = fit("verticalFit", vertical_);
}

void ContentSizeFitter::Save(nlohmann::json& fields) const {
    fields["horizontalFit"] = horizontal_ == Fit::PreferredSize ? "PreferredSize" : "Unconstrained";
    fields["verticalFit"] = vertical_ == Fit::PreferredSize ? "PreferredSize" : "Unconstrained";
}

}  // namespace engine::ui
