// The floating menu button stays over the sky: at either end of every lobby
// page's scroll, no card, button or text of the page lies under it.

#include "tests/hall/HallFixture.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using hall_test::HallFixture;

namespace {

// Scrolls the lobby pages to their top and compares world rectangles to prove that the floating
// menu button covers nothing the player needs. Two rectangles overlap only when they share more
// than one unit on both axes, so touching edges and rounding do not count. Matters picks the nodes
// worth testing. The order in the tests is fixed: open the page, drag, wait for the scroll to
// settle, force the layout and only then read rectangles, since earlier ones would describe the
// old positions.
bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return std::min(a.XMax(), b.XMax()) - std::max(a.XMin(), b.XMin()) > 1.0f &&
           std::min(a.YMax(), b.YMax()) - std::max(a.YMin(), b.YMin()) > 1.0f;
}

// Something the player reads or taps: a text, a button or a card.
bool Matters(const engine::Node& node) {
    // The order decides: a button counts even when it is invisible, and a node with a text is
    // judged by that text alone, never by an image beside it. Of the plain images only sliced ones
    // that are not fully transparent count as cards.
    if (node.GetComponent<engine::ui::Button>()) return true;
    if (const auto* text = node.GetComponent<engine::ui::Text>()) return !text->GetText().empty();
    const auto* image = node.GetComponent<engine::ui::Image>();
    return image && image->GetType() == engine::ui::Image::Type::Sliced && image->GetColor().a > 0.0f;
}

}  // namespace

TEST_F(HallFixture, TheFloatingMenuButtonCoversNothingOfAPageAtItsEnds) {
    OpenLobby();
    struct Case {
        const char* page;  // the scroll view
        const char* tab;   // opens it
        float pull;        // screen pixels: positive shows the top
    };
    const Case cases[] = {
        {"Canvas/hallMenu/bigLevel/bigLevel", "Canvas/hallFrame/bottom/gameBtn", 4000},
        {"Canvas/hallMenu/storeMenu/Scroll View", "Canvas/hallFrame/bottom/shopBtn", 4000},
        {"Canvas/hallMenu/rankMenu/Scroll View", "Canvas/hallFrame/bottom/rankBtn", 4000},
    };
    // Measured once for all pages, because the button hangs under the sidebar and does not scroll
    // with them.
    const engine::ui::Rect button =
        engine::ui::RectTransform::Of(hw_.Get("Canvas/sidebar/sidebarBtn"))->WorldRect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(ui_.Tap(c.tab));
        hw_.Seconds(0.6f);
        ASSERT_TRUE(ui_.Drag(c.page, {0, c.pull}, 12, 2));
        hw_.Seconds(1.0f);
        engine::ui::ForceLayout(hw_.World());
        engine::Node& page = hw_.Get(c.page);
        for (auto* rect : page.GetComponentsInChildren<engine::ui::RectTransform>()) {
            const engine::Node& node = rect->GetNode();
            // The scroll view itself fills the page and may reach under the button; only what it
            // contains is tested.
            if (&node == &page || !Matters(node)) continue;
            EXPECT_FALSE(Overlap(rect->WorldRect(), button)) << node.Name() << " lies under the menu button";
        }
    }
}

TEST_F(HallFixture, AnIslandPagesTopLevelStaysBelowTheTopBarAndClearOfTheButtons) {
    OpenLobby();
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1"));
    hw_.Seconds(0.6f);
    constexpr const char* kList = "Canvas/hallMenu/bigLevel/smallLevel/ListContainer";
    ASSERT_TRUE(ui_.Drag(kList, {0, 4000}, 12, 2));
    hw_.Seconds(1.0f);
    engine::ui::ForceLayout(hw_.World());
    // Returns the rectangle as it is at the call, so it may be used only after the drag and
    // ForceLayout above.
    const auto rectOf = [this](const std::string& path) {
        return engine::ui::RectTransform::Of(hw_.Get(path))->WorldRect();
    };
    const engine::ui::Rect top = rectOf("Canvas/hallFrame/top");
    const engine::ui::Rect menu = rectOf("Canvas/sidebar/sidebarBtn");
    const engine::ui::Rect back = rectOf("Canvas/hallMenu/bigLevel/smallLevel/backBtn");
    const engine::ui::Rect level = rectOf(std::string(kList) + "/List/smallLevelItem/levelBtn10");
    // World y grows upwards: the level's upper edge must not pass the bar's lower edge. Unlike
    // Overlap, this leaves no tolerance of one unit.
    EXPECT_LE(level.YMax(), top.YMin()) << "the top level slides under the top bar";
    EXPECT_FALSE(Overlap(level, menu));
    EXPECT_FALSE(Overlap(level, back));
}

