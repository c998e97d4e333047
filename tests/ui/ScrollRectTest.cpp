/*
 * Scrolls a list through its API and through simulated drags, then compares its normalized
 * position with distances worked out by hand. The fixture builds view, viewport and content in
 * that order, adds the ScrollRect last and runs a frame before a test starts. Tests place the
 * content, drag from the centre of the view, step frames and read the position back. The canvas
 * reference size equals the screen size, so a screen pixel of drag counts as one UI unit in the
 * expected values.
 */
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"

#include "tests/ui/UiFixture.h"

#include <vector>

using engine::Node;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;

namespace kesh::test {
namespace {

// A 400 x 600 vertical list view whose content (1800 tall) starts at the top.
class ScrollRectTest : public UiTest {
public:
    ScrollRectTest() {
        Node& view = MakeImage(*canvas, "Scroll View", {400, 600});
        Node& viewport = MakeImage(view, "Viewport", {400, 600});
        viewport.AddComponent<engine::ui::RectMask>();
        Node& content = viewport.AddChild("Content");
        auto& rect = RectTransform::Ensure(content);
        // Anchors and pivot on the top edge make the anchored y the distance scrolled: 0 shows the
        // top, 1200 the bottom. The zero width delta keeps the content as wide as the viewport.
        rect.SetAnchors({0, 1}, {1, 1});
        rect.SetPivot({0.5f, 1});
        rect.SetSizeDelta({0, 1800});
        rect.SetAnchoredPosition({0, 0});
        scroll = &view.AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        // Only y is recorded, as the list scrolls vertically.
        scroll->OnValueChanged().Add([this](Vec2 v) { values.push_back(v.y); });
        Frames(1);
    }

    float Position() const { return scroll->VerticalNormalizedPosition(); }
    Vec2 Centre() { return *UiDriver::ScreenPoint(*World().FindPath("Canvas/Scroll View")); }

    ScrollRect* scroll = nullptr;
    std::vector<float> values;
};

// The scrollable distance, content height less view height: 1200 units correspond to a normalized
// change of 1.
constexpr float kHidden = 1800.0f - 600.0f;

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_NEAR(Position(), 1.0f, 1e-4f);
    const Node& content = scroll->Content()->GetNode();
    // Taken while the position is still 1, so it is the zero point for the offsets below. At v =
    // 0.25 the content must sit 0.75 * 1200 = 900 units above it.
    const float top = content.LocalPosition().y;
    for (float v : {0.0f, 0.25f, 0.5f, 1.0f}) {
        scroll->SetVerticalNormalizedPosition(v);
        EXPECT_NEAR(Position(), v, 1e-4f);
        EXPECT_NEAR(content.LocalPosition().y, top + (1.0f - v) * kHidden, 1e-2f);
    }
}

TEST_F(ScrollRectTest, PullingPastAnEndStretchesAndSpringsBack) {
    struct Case {
        const char* what;
        float start;   // normalized position before the pull
        float pullDy;  // screen pixels, y down
        float expected;
    };
    // Past an end the content moves by less than the finger, so the expected stretch comes from
    // the same rubber function, fed with the 200 pixel pull and the 600 unit view.
    const float rubber = ScrollRect::RubberDelta(200.0f, 600.0f);
    // Stretching takes the normalized position outside 0..1. An overshoot of 60 units, for
    // instance, would read 1.05 at the top and -0.05 at the bottom.
    const Case cases[] = {
        {"down past the top", 1.0f, 200.0f, 1.0f + rubber / kHidden},
        {"up past the bottom", 0.0f, -200.0f, -rubber / kHidden},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scroll->SetVerticalNormalizedPosition(c.start);
        Frames(2);
        // Drops the values reported while placing the content, so that back() below can only come
        // from the pull.
        values.clear();
        driver.DragAndHold(Centre(), {0, c.pullDy}, 10);
        Frames(5);  // held still: no spring-back while the finger is down
        EXPECT_NEAR(Position(), c.expected, 1e-3f);
        ASSERT_FALSE(values.empty());
        EXPECT_NEAR(values.back(), c.expected, 1e-3f);

        driver.Release();
        float previous = Position();
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            const float now = Position();
            // Monotonic back towards the end it was pulled from, never past it.
            if (c.start == 1.0f) {
                EXPECT_LE(now, previous + 1e-5f);
                EXPECT_GE(now, 1.0f - 1e-5f);
            } else {
                EXPECT_GE(now, previous - 1e-5f);
                EXPECT_LE(now, 1e-5f);
            }
            previous = now;
        }
        EXPECT_NEAR(Position(), c.start, 1e-3f);
        // Exact zero: the spring has to come to rest within the 60 frames, not merely get close.
        EXPECT_EQ(scroll->Velocity().y, 0.0f);
    }
}

TEST_F(ScrollRectTest, AFlickCoastsAndSlowsDown) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    // A fast upward flick: 120 pixels in 3 frames, released at once.
    driver.DragAt(Centre(), {0, -120}, 3);
    const float released = Position();
    std::vector<float> steps;
    float previous = released;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        // The position falls while coasting, so previous minus current gives a positive step for
        // movement in the flick's direction.
        steps.push_back(previous - Position());
        previous = Position();
    }
    // Content pulled up means the view moves towards the bottom: the position falls.
    EXPECT_LT(Position(), released);
    EXPECT_GT(steps.front(), 0.0f);
    EXPECT_LT(steps.back(), steps.front());
    // Eventually it stops.
    Frames(600);
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    const float rest = Position();
    Frames(10);
    // Exact comparison, since content at rest must not drift even by a rounding error.
    EXPECT_EQ(Position(), rest);
}

TEST_F(ScrollRectTest, WithoutInertiaReleaseStopsTheContent) {
    // With inertia off, the position read right after the release must still hold 30 frames later.
    scroll->SetInertia(false);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    driver.DragAt(Centre(), {0, -120}, 3);
    const float released = Position();
    Frames(30);
    EXPECT_EQ(Position(), released);
    // The content followed the finger exactly: 120 units up.
    EXPECT_NEAR(released, 0.5f - 120.0f / kHidden, 1e-3f);
}

TEST_F(ScrollRectTest, HorizontalPositionRunsFromLeftToRight) {
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    auto& content = *scroll->Content();
    // Turns the content into a 1000 wide strip pinned to the viewport's left edge and as tall as
    // the viewport. With 400 units visible, 600 are hidden, and position 0 aligns the left edges.
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 0.5f});
    content.SetSizeDelta({1000, 0});
    content.SetAnchoredPosition({0, 0});
    Frames(1);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-4f);
    scroll->SetHorizontalNormalizedPosition(1.0f);
    // The content's right edge meets the view's right edge.
    const auto view = RectTransform::Of(*World().FindPath("Canvas/Scroll View/Viewport"))->WorldRect();
    EXPECT_NEAR(content.WorldRect().XMax(), view.XMax(), 1e-2f);
    driver.DragAt(Centre(), {-300, 0}, 6);  // a pull past the right end
    Frames(120);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1.0f, 1e-3f);
}

}  // namespace
}  // namespace kesh::test
