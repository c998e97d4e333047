// Screenshots of the lobby as a player sees it at 750 x 1334: the map, an
// island page, the level dialog, every menu and a toast over the map.

#include "tests/hall/HallFixture.h"
#include "tests/screens/ScreenShots.h"

#include "foundation/AnimationMgr.h"
#include "platform/anim/AnimComponents.h"
#include "platform/ui/UiComponents.h"

using hall_test::HallFixture;
using kesh::test::ExpectedColour;

namespace {

class HallScreens : public HallFixture {
protected:
    HallScreens() { engine::anim::RegisterComponents(); }

    void Shot(const std::string& name, const std::vector<ExpectedColour>& expected = {}) {
        shots_.Take(hw_.World(), name, expected);
    }
    void TapAndSettle(const std::string& path) {
        ASSERT_TRUE(ui_.Tap(path)) << path;
        hw_.Seconds(0.6f);
    }

    kesh::test::ScreenShots shots_;
};

TEST_F(HallScreens, MapIslandPageAndLevelDialog) {
    OpenLobby();
    Shot("hall_map");
    // Pulled down to its end: the last island under the top bar and the menu button.
    ASSERT_TRUE(ui_.Drag("Canvas/hallMenu/bigLevel/bigLevel", {0, 4000}, 12, 2));
    hw_.Seconds(1.0f);
    Shot("hall_map_top");
    ASSERT_TRUE(ui_.Drag("Canvas/hallMenu/bigLevel/bigLevel", {0, -4000}, 12, 2));
    hw_.Seconds(1.0f);
    TapAndSettle("Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1");
    Shot("island_page");
    ASSERT_TRUE(ui_.Drag("Canvas/hallMenu/bigLevel/smallLevel/ListContainer", {0, 4000}, 12, 2));
    hw_.Seconds(1.0f);
    Shot("island_page_top");
    ASSERT_TRUE(ui_.Drag("Canvas/hallMenu/bigLevel/smallLevel/ListContainer", {0, -4000}, 12, 2));
    hw_.Seconds(1.0f);
    TapAndSettle("Canvas/hallMenu/bigLevel/smallLevel/ListContainer/List/smallLevelItem/levelBtn1");
    Shot("level_dialog");
}

TEST_F(HallScreens, TabsAndSidebarMenus) {
    OpenLobby();
    struct Case {
        const char* name;
        std::vector<const char*> taps;  // from the map
        const char* close;              // back to the map
    };
    const Case cases[] = {
        {"menu_store", {"Canvas/hallFrame/bottom/shopBtn"}, "Canvas/hallFrame/bottom/gameBtn"},
        {"menu_rank", {"Canvas/hallFrame/bottom/rankBtn"}, "Canvas/hallFrame/bottom/gameBtn"},
        {"menu_sidebar", {"Canvas/sidebar/sidebarBtn"}, "Canvas/sidebar/sidebarBtn"},
        {"menu_user", {"Canvas/sidebar/sidebarBtn", "Canvas/sidebar/btnNode/userBtn"}, "Canvas/userinfoMenu/BG/Button_Close"},
        {"menu_settings", {"Canvas/sidebar/sidebarBtn", "Canvas/sidebar/btnNode/setBtn"}, "Canvas/homeoptionMenu/BG/Button_Close"},
        {"menu_feedback", {"Canvas/sidebar/sidebarBtn", "Canvas/sidebar/btnNode/feedbackBtn"}, "Canvas/feedbackMenu/BG/Button_Close"},
        {"menu_share", {"Canvas/sidebar/sidebarBtn", "Canvas/sidebar/btnNode/shareBtn"}, "Canvas/shareMenu/BG/Button_Close"},
        {"menu_mail", {"Canvas/sidebar/sidebarBtn", "Canvas/sidebar/btnNode/mailBtn"}, "Canvas/mailMenu/BG/Button_Close"},
        {"menu_bag", {"Canvas/sidebar/sidebarBtn", "Canvas/sidebar/btnNode/bagBtn"}, "Canvas/itemMenu/BG/closeBtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* tap : c.taps) TapAndSettle(tap);
        Shot(c.name);
        if (c.close) TapAndSettle(c.close);
        if (std::string(c.taps.front()) == "Canvas/sidebar/sidebarBtn" && c.taps.size() > 1) {
            TapAndSettle("Canvas/sidebar/sidebarBtn");
        }
    }
}

TEST_F(HallScreens, ToastsOverTheMap) {
    OpenLobby();
    AnimationMgr::ToastTip(nullptr, "体力不足，请稍后再来");
    hw_.Seconds(0.5f);
    AnimationMgr::ToastTip(nullptr, "网络连接失败");
    hw_.Seconds(0.5f);
    Shot("toast_over_map");
    // The second pops over the first while that one fades.
    hw_.Seconds(0.75f);
    Shot("toasts_stacked");
}

}  // namespace
