/*
 * Checks how rects are placed from anchors, pivot, size and position, and how canvas units and
 * screen pixels convert into each other. The canvas has a reference size of 750 x 1334 and its
 * origin in the centre with y up, while screen points start at the upper left with y down. Most
 * expected numbers follow from half the canvas size, 375 and 667. Some tests read a rect straight
 * after setting it; others run frames first, because the position stored in the node is what they
 * look at.
 */
#include "platform/ui/ScreenPoint.h"

#include "tests/ui/UiFixture.h"

#include <cmath>

using engine::Node;
using engine::Vec2;
using engine::ui::CanvasScaler;
using engine::ui::Rect;
using engine::ui::RectTransform;

namespace kesh::test {
namespace {

// Compares the lower left corner and the size, which together fix the rect; the label tells which
// case failed.
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.XMin(), expected.XMin(), 0.01f) << what;
    EXPECT_NEAR(actual.YMin(), expected.YMin(), 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

// A match of 0 takes the ratio of the widths and 1 that of the heights: 450 x 800 gives 450 / 750
// = 0.6 or 800 / 1334. The calculation needs no world, so this test runs without the fixture.
TEST(CanvasScalerTest, ScaleMatchesWidthHeightOrBetween) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{750, 1334}, 0.0f, 1.0f},
        {{375, 667}, 1.0f, 0.5f},
        {{450, 800}, 0.0f, 0.6f},
        {{450, 800}, 1.0f, 800.0f / 1334.0f},
        {{1080, 1920}, 0.0f, 1.44f},
        {{1080, 1920}, 1.0f, 1920.0f / 1334.0f},
        // Halfway between log2 of the two ratios: the geometric mean.
        {{1000, 1334}, 0.5f, std::sqrt(1000.0f / 750.0f)},
        {{1536, 2048}, 0.0f, 2.048f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CanvasScaler::ComputeScale(c.screen, {750, 1334}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

class RectLayoutTest : public UiTest {};

TEST_F(RectLayoutTest, CanvasFillsTheScreenInReferenceUnits) {
    World().GetScreen() = {1080, 1920};
    const auto& rect = *RectTransform::Of(*canvas);
    // The scale is 1080 / 750 = 1.44, so the width is again 750 and the height follows from the
    // screen. No frame has run since the screen was changed.
    EXPECT_NEAR(rect.Size().x, 750.0f, 0.01f);
    EXPECT_NEAR(rect.Size().y, 1920.0f / 1.44f, 0.01f);
    // Screen corners and centre map to the canvas's edges and origin.
    const auto& c = *canvas->GetComponent<engine::ui::Canvas>();
    const Vec2 topLeft = c.ScreenToWorld({0, 0});
    EXPECT_NEAR(topLeft.x, -375.0f, 0.01f);
    EXPECT_NEAR(topLeft.y, 1920.0f / 1.44f / 2.0f, 0.01f);
    const Vec2 centre = c.ScreenToWorld({540, 960});
    EXPECT_NEAR(centre.x, 0.0f, 0.01f);
    EXPECT_NEAR(centre.y, 0.0f, 0.01f);
    const Vec2 back = c.WorldToScreen({100, -200});
    // One canvas unit is 1.44 pixels here, so 100 to the right becomes 144. The y of -200 is below
    // the centre and becomes 288 more, as screen y grows downwards.
    EXPECT_NEAR(back.x, 540 + 144.0f, 0.01f);
    EXPECT_NEAR(back.y, 960 + 288.0f, 0.01f);
}

TEST_F(RectLayoutTest, AnchorsPivotAndSizePlaceTheRect) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect world;
    };
    // The expected rects start at the lower left corner. For the rect at the top edge, the anchor
    // is at 667, the position takes off 50 and the pivot at the top another 100, which gives 517.
    // For the one with margins, the size is added to the anchored span: 750 - 20 = 730 and 1334 -
    // 40 = 1294.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {10, 20}, {-90, -30, 200, 100}},
        {"top edge, pivot at top", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {200, 100}, {0, -50}, {-100, 517, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {80, 60}, {5, 5}, {-370, -662, 80, 60}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-365, -647, 730, 1294}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}, {-375, 547, 750, 120}},
    };
    for (const Case& c : cases) {
        Node& node = canvas->AddChild(c.what);
        auto& rect = RectTransform::Ensure(node);
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        rect.SetAnchoredPosition(c.anchored);
        ExpectRect(rect.WorldRect(), c.world, c.what);
        // The position reads back as it was set, whatever the anchors, pivot and size are.
        EXPECT_NEAR(rect.AnchoredPosition().x, c.anchored.x, 0.01f) << c.what;
        EXPECT_NEAR(rect.AnchoredPosition().y, c.anchored.y, 0.01f) << c.what;
    }
}

TEST_F(RectLayoutTest, AnchoredPositionsHoldWhenTheScreenChanges) {
    Node& bar = canvas->AddChild("topBar");
    auto& rect = RectTransform::Ensure(bar);
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({750, 100});
    rect.SetAnchoredPosition({0, -20});
    Node& icon = MakeRect(bar, "icon", {50, 50}, {0, 0});
    Frames(1);
    // The bar's pivot is at its top edge, so its local y is the canvas top less 20: 667 - 20.
    EXPECT_NEAR(bar.LocalPosition().y, 647.0f, 0.01f);

    // A taller screen at the same width: the bar stays 20 units below the top.
    World().GetScreen() = {750, 1500};
    Frames(1);
    EXPECT_NEAR(bar.LocalPosition().y, 730.0f, 0.01f);
    EXPECT_NEAR(rect.AnchoredPosition().y, -20.0f, 0.01f);
    // The child sits at the bar's centre either way.
    EXPECT_NEAR(icon.Position().y, 680.0f, 0.01f);
}

// The frame's anchoring pass leaves hidden panels alone; a panel shown again
// is placed for the screen it appears on, and its rects read right while
// still hidden.
TEST_F(RectLayoutTest, AHiddenPanelCatchesUpWithTheScreenWhenShown) {
    Node& popup = canvas->AddChild("popup");
    auto& popupRect = RectTransform::Ensure(popup);
    popupRect.SetAnchors({0, 0}, {1, 1});
    popupRect.SetSizeDelta({0, 0});
    Node& close = MakeRect(popup, "close", {60, 60}, {0, 0});
    auto& closeRect = *RectTransform::Of(close);
    closeRect.SetAnchors({1, 1}, {1, 1});
    closeRect.SetAnchoredPosition({-40, -40});
    Frames(1);
    // The button is anchored to the popup's upper right corner, and the popup fills the canvas, so
    // the corner is at y = 667.
    EXPECT_NEAR(close.LocalPosition().y, 667.0f - 40.0f, 0.01f);

    popup.SetActive(false);
    World().GetScreen() = {750, 1500};
    Frames(2);
    // The anchored position is right although the panel was hidden in both frames since the screen
    // changed.
    EXPECT_NEAR(closeRect.AnchoredPosition().y, -40.0f, 0.01f);
    popup.SetActive(true);
    Frames(1);
    // One frame after showing it, the node itself stands at the place for the taller screen.
    EXPECT_NEAR(close.LocalPosition().y, 750.0f - 40.0f, 0.01f);
    EXPECT_NEAR(closeRect.AnchoredPosition().y, -40.0f, 0.01f);
}

// The anchoring pass skips what did not change; a change deep under a still
// screen, or made while hidden, still reaches the rects that anchor to it.
TEST_F(RectLayoutTest, AChangeUnderAStillScreenReanchorsTheRectsBelowIt) {
    struct Case {
        const char* what;
        void (*change)(Node& panel);
        Vec2 corner;  // the corner child's local position afterwards
    };
    const Case cases[] = {
        {"resized", [](Node& p) { RectTransform::Of(p)->SetSizeDelta({600, 500}); }, {300, 250}},
        {"re-pivoted", [](Node& p) { RectTransform::Of(p)->SetPivot({0, 0}); }, {400, 400}},
        {"resized while hidden",
         [](Node& p) {
             // Hiding, resizing and showing all happen between two frames, so no frame ever sees
             // the panel hidden.
             p.SetActive(false);
             RectTransform::Of(p)->SetSizeDelta({600, 500});
             p.SetActive(true);
         },
         {300, 250}},
        {"stretched", [](Node& p) { RectTransform::Of(p)->SetAnchors({0, 0}, {1, 1}); }, {575, 867}},
    };
    for (const Case& c : cases) {
        Node& group = canvas->AddChild(std::string("group ") + c.what);  // a plain node between
        Node& panel = MakeRect(group, "panel", {400, 400});
        Node& corner = MakeRect(panel, "corner", {20, 20});
        RectTransform::Of(corner)->SetAnchors({1, 1}, {1, 1});
        RectTransform::Of(corner)->SetAnchoredPosition({0, 0});
        // After these frames nothing is left to update, so the change below is the only reason for
        // new work.
        Frames(3);
        ASSERT_NEAR(corner.LocalPosition().x, 200.0f, 0.01f) << c.what;
        c.change(panel);
        Frames(1);
        EXPECT_NEAR(corner.LocalPosition().x, c.corner.x, 0.01f) << c.what;
        EXPECT_NEAR(corner.LocalPosition().y, c.corner.y, 0.01f) << c.what;
    }
}

TEST_F(RectLayoutTest, MovingTheNodeMovesTheAnchoredPosition) {
    Node& node = MakeRect(*canvas, "panel", {100, 100}, {30, 40});
    // The node is moved directly and not through its rect. The next frame has to take over the new
    // place, and must not put the node back at (30, 40).
    node.SetLocalPosition({-60, 10, 0});
    Frames(1);
    const auto& rect = *RectTransform::Of(node);
    EXPECT_NEAR(rect.AnchoredPosition().x, -60.0f, 0.01f);
    EXPECT_NEAR(rect.AnchoredPosition().y, 10.0f, 0.01f);
}

TEST_F(RectLayoutTest, ScreenToLocalAndBackThroughScaledRotatedParents) {
    World().GetScreen() = {450, 800};
    Node& parent = MakeRect(*canvas, "parent", {300, 300}, {50, -80});
    parent.SetLocalRotation(30.0f);
    // Rotation and an uneven scale together mean that a conversion which only adds offsets and one
    // factor cannot pass.
    parent.SetLocalScale({2, 0.5f, 1});
    Node& child = MakeRect(parent, "child", {40, 40}, {20, 10});
    const auto& rect = *RectTransform::Of(child);
    const Vec2 screen{123, 456};
    const Vec2 local = rect.ScreenToLocal(screen);
    const Vec2 again = rect.LocalToScreen(local);
    EXPECT_NEAR(again.x, screen.x, 1e-3f);
    EXPECT_NEAR(again.y, screen.y, 1e-3f);
    // The child's own centre lands where ScreenPointOf says it is.
    const auto centre = engine::ui::ScreenPointOf(child);
    ASSERT_TRUE(centre.has_value());
    const Vec2 c = rect.ScreenToLocal(*centre);
    // The round trip alone would also pass if both directions shared the same error. This compares
    // with a known point: the rect is centred on its pivot, so its centre is (0, 0).
    EXPECT_NEAR(c.x, 0.0f, 1e-3f);
    EXPECT_NEAR(c.y, 0.0f, 1e-3f);
}

TEST_F(RectLayoutTest, ScreenPointOfIsTheRectCentreInScreenPixels) {
    World().GetScreen() = {450, 800};  // scale 0.6
    Node& node = canvas->AddChild("button");
    auto& rect = RectTransform::Ensure(node);
    // A pivot in the corner sets the node's own position, (100, 200), apart from the centre of its
    // rect, so mixing up the two would show.
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({100, 50});
    rect.SetAnchoredPosition({100, 200});
    const auto p = engine::ui::ScreenPointOf(node);
    ASSERT_TRUE(p.has_value());
    // Rect centre (150, 225) in world units.
    EXPECT_NEAR(p->x, 225.0f + 150.0f * 0.6f, 0.01f);
    // Half the screen height is 400, and 225 units up are 135 pixels, which gives 265.
    EXPECT_NEAR(p->y, 400.0f - 225.0f * 0.6f, 0.01f);
    node.SetActive(false);
    // An inactive node has no screen point, so callers have to check the result before using it.
    EXPECT_FALSE(engine::ui::ScreenPointOf(node).has_value());
}

}  // namespace
}  // namespace kesh::test
