/*
 * Builds small groups of children, lets a frame run the layout, and compares where each child
 * ended up with positions worked out by hand. Positions are measured from the group's upper left
 * corner with y pointing down, so they read like the padding, sizes and spacing that produce them.
 * After a setting, the child order or a child's visibility changes, another frame has to pass
 * before the new positions can be read.
 */
#include "platform/ui/LayoutGroup.h"

#include "tests/ui/UiFixture.h"

using engine::Node;
using engine::Vec2;
using engine::ui::ContentSizeFitter;
using engine::ui::GridLayoutGroup;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;
using engine::ui::VerticalLayoutGroup;

namespace kesh::test {
namespace {

class LayoutGroupTest : public UiTest {
public:
    // The child's top-left corner from the group's top-left corner (y down).
    static Vec2 Offset(const Node& child, const Node& group) {
        // Both nodes must have a RectTransform, as the result is used without a check.
        const auto c = RectTransform::Of(child)->WorldRect();
        const auto g = RectTransform::Of(group)->WorldRect();
        // World y points up, so the child's top is subtracted from the group's to get a distance
        // downwards.
        return {c.XMin() - g.XMin(), g.YMax() - c.YMax()};
    }
    static void ExpectAt(const Node& child, const Node& group, Vec2 offset) {
        const Vec2 at = Offset(child, group);
        EXPECT_NEAR(at.x, offset.x, 0.01f) << child.Name();
        EXPECT_NEAR(at.y, offset.y, 0.01f) << child.Name();
    }
};

TEST_F(LayoutGroupTest, VerticalStacksActiveChildrenInSiblingOrder) {
    Node& group = MakeRect(*canvas, "list", {300, 500});
    auto& layout = group.AddComponent<VerticalLayoutGroup>();
    layout.SetPadding({10, 10, 20, 0});
    layout.SetSpacing(5);
    Node& a = MakeRect(group, "a", {100, 50});
    Node& hidden = MakeRect(group, "hidden", {100, 70}, {33, 44});
    hidden.SetActive(false);
    Node& b = MakeRect(group, "b", {100, 30});
    Node& c = MakeRect(group, "c", {100, 40});
    Frames(1);
    ExpectAt(a, group, {10, 20});
    // 20 of top padding, 50 for "a" and 5 of spacing make 75. The hidden child adds neither its
    // height nor a gap.
    ExpectAt(b, group, {10, 75});
    ExpectAt(c, group, {10, 110});
    // An inactive child is not moved either: it keeps the position it was given.
    EXPECT_EQ(RectTransform::Of(hidden)->AnchoredPosition(), (Vec2{33, 44}));

    // Showing a child and moving one to the front re-flows the list.
    hidden.SetActive(true);
    c.SetAsFirstSibling();
    Frames(1);
    ExpectAt(c, group, {10, 20});
    ExpectAt(a, group, {10, 65});
    ExpectAt(hidden, group, {10, 120});
    // The new order is c, a, hidden, b, so "b" starts at 20 + 40 + 5 + 50 + 5 + 70 + 5 = 195.
    ExpectAt(b, group, {10, 195});
}

TEST_F(LayoutGroupTest, HorizontalAlignsAndExpands) {
    struct Case {
        const char* what;
        TextAnchor alignment;
        bool controlAndExpand;
        Vec2 first, second;  // offsets; sizes 100 x 40 and 50 x 20 unless expanded
        float firstWidth;
    };
    // The children use 100 + 10 + 50 = 160 of the 400, which leaves 240: half of it, 120, goes
    // before a centred row and all of it before one aligned right. Vertically each child is
    // aligned on its own, so in the centred case the heights of 40 and 20 give 30 and 40.
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, false, {0, 0}, {110, 0}, 100},
        {"middle centre", TextAnchor::MiddleCenter, false, {120, 30}, {230, 40}, 100},
        {"lower right", TextAnchor::LowerRight, false, {240, 60}, {350, 80}, 100},
        // 400 wide, 160 used: the spare 240 shared by both.
        {"expanded", TextAnchor::UpperLeft, true, {0, 0}, {230, 0}, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& group = MakeRect(*canvas, c.what, {400, 100});
        auto& layout = group.AddComponent<HorizontalLayoutGroup>();
        layout.SetSpacing(10);
        layout.SetChildAlignment(c.alignment);
        layout.SetChildControl(c.controlAndExpand, false);
        layout.SetChildForceExpand(c.controlAndExpand, false);
        Node& first = MakeRect(group, "first", {100, 40});
        Node& second = MakeRect(group, "second", {50, 20});
        Frames(1);
        ExpectAt(first, group, c.first);
        ExpectAt(second, group, c.second);
        // When expanded, the first child gets half of the spare 240 on top of its own 100, and the
        // second starts at 220 + 10 = 230.
        EXPECT_NEAR(RectTransform::Of(first)->Size().x, c.firstWidth, 0.01f);
    }
}

TEST_F(LayoutGroupTest, GridFillsRowsOfCells) {
    Node& group = MakeRect(*canvas, "grid", {330, 400});
    auto& grid = group.AddComponent<GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 10});
    std::vector<Node*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(&MakeRect(group, "cell" + std::to_string(i), {20, 20}));
    cells[1]->SetActive(false);
    Frames(1);
    // Flexible: (330 + 10) / 110 gives three columns; the hidden cell takes no place.
    EXPECT_EQ(grid.GridShape(6), (std::pair<int, int>{3, 2}));
    // The entry for the hidden cell 1 is only there to keep the indices in step; the loop skips
    // it.
    const Vec2 expected[] = {{0, 0}, {}, {110, 0}, {220, 0}, {0, 60}, {110, 60}, {220, 60}};
    for (int i = 0; i < 7; ++i) {
        if (i == 1) continue;
        ExpectAt(*cells[i], group, expected[i]);
        // The cells were made 20 x 20, so the grid has set their size and not just their place.
        EXPECT_EQ(RectTransform::Of(*cells[i])->Size(), (Vec2{100, 50}));
    }
    // Two fixed columns, filled from the lower right corner.
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 2);
    grid.SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    Frames(1);
    // Six cells in two columns make three rows, a block of 210 x 170. Cell 0 takes the block's
    // lower right corner, at x = 100 + 10 and y = 2 * 60, while the block itself stays at the
    // group's upper left.
    ExpectAt(*cells[0], group, {110, 120});
    ExpectAt(*cells[2], group, {0, 120});
    // The sixth visible cell is the last one placed, so it ends up in the upper left corner.
    ExpectAt(*cells[6], group, {0, 0});
}

TEST_F(LayoutGroupTest, FitterGrowsAScrollContentWithItsRows) {
    Node& content = canvas->AddChild("Content");
    auto& rect = RectTransform::Ensure(content);
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    // The height of 10 is only a start value, which the fitter replaces; the width follows the
    // canvas through the anchors.
    rect.SetSizeDelta({0, 10});
    rect.SetAnchoredPosition({0, 0});
    auto& layout = content.AddComponent<VerticalLayoutGroup>();
    layout.SetPadding({0, 0, 10, 10});
    layout.SetSpacing(4);
    content.AddComponent<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::Unconstrained,
                                                      ContentSizeFitter::Fit::PreferredSize);
    Node& card = MakeRect(content, "letter", {700, 120});
    Frames(1);
    // One row of 120 between paddings of 10 and 10.
    EXPECT_NEAR(rect.Size().y, 140.0f, 0.01f);
    for (int i = 0; i < 29; ++i) World().Clone(card, &content);
    Frames(1);
    // Thirty rows have 29 gaps between them: 20 + 3600 + 116 = 3736.
    EXPECT_NEAR(rect.Size().y, 20.0f + 30 * 120.0f + 29 * 4.0f, 0.01f);
    // The top stays put: the content grows downwards from its pivot.
    EXPECT_NEAR(rect.WorldRect().YMax(), 667.0f, 0.01f);
}

}  // namespace
}  // namespace kesh::test
