// Screenshots of the lobby as a player sees it at 750 x 1334: the map, an
// island page, the level dialog, every menu and a toast over the map.

#include "tests/hall/HallFixture.h"
#include "tests/screens/ScreenShots.h"

#include "account/Events.h"
#include "account/WeChatModule.h"
#include "foundation/AnimationMgr.h"
#include "hall/hallMgr.h"
#include "hall/hall_dailyMenu.h"
#include "platform/anim/AnimComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"

using hall_test::HallFixture;
using kesh::test::ExpectedColour;

namespace {

// Colours the lobby's art shows (0xRRGGBB).
constexpr uint32_t kTopBar = 0x4d609c;
constexpr uint32_t kPanel = 0xfff4e0;  // the cream of the dialogs
constexpr uint32_t kDim = 0x2d2d57;    // the map dimmed behind a dialog
constexpr uint32_t kToast = 0x33243f;

class HallScreens : public HallFixture {
protected:
    HallScreens() { engine::anim::RegisterComponents(); }

    // With no expected colours, a shot still has to pass the general checks of Take for blackness
    // and variety.
    void Shot(const std::string& name, const std::vector<ExpectedColour>& expected = {}) {
        shots_.Take(hw_.World(), name, expected);
    }
    // Taps and then waits 0.6 seconds, so the next tap or picture meets a menu that has finished
    // moving. A failed ASSERT leaves just this helper, not the test that called it; the path in
    // the message tells which tap failed.
    void TapAndSettle(const std::string& path) {
        ASSERT_TRUE(ui_.Tap(path)) << path;
        hw_.Seconds(0.6f);
    }

    kesh::test::ScreenShots shots_;
};

TEST_F(HallScreens, MapIslandPageAndLevelDialog) {
    OpenLobby();
    Shot("hall_map", {{kTopBar}, {0xf9aec3}, {0x3f595b}});  // bar, chapter 1 and a locked chapter
    // Pulled down to its end: the last island under the top bar and the menu button.
    ASSERT_TRUE(ui_.Drag("Canvas/hallMenu/bigLevel/bigLevel", {0, 4000}, 12, 2));
    hw_.Seconds(1.0f);
    Shot("hall_map_top", {{kTopBar}, {0x363636}});  // the last, locked chapter
    // The same distance is dragged back, so that the card of island 1 is within reach of the tap
    // that follows.
    ASSERT_TRUE(ui_.Drag("Canvas/hallMenu/bigLevel/bigLevel", {0, -4000}, 12, 2));
    hw_.Seconds(1.0f);
    TapAndSettle("Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1");
    Shot("island_page", {{kTopBar}, {0xb6e6ff}});  // the sky behind the levels
    ASSERT_TRUE(ui_.Drag("Canvas/hallMenu/bigLevel/smallLevel/ListContainer", {0, 4000}, 12, 2));
    hw_.Seconds(1.0f);
    Shot("island_page_top", {{kTopBar}, {0xb6e6ff}});
    ASSERT_TRUE(ui_.Drag("Canvas/hallMenu/bigLevel/smallLevel/ListContainer", {0, -4000}, 12, 2));
    hw_.Seconds(1.0f);
    TapAndSettle("Canvas/hallMenu/bigLevel/smallLevel/ListContainer/List/smallLevelItem/levelBtn1");
    Shot("level_dialog", {{kPanel}, {kDim}});
}

TEST_F(HallScreens, LoadingCoverAndItsExit) {
    // OpenHall is used here in place of OpenLobby, and the two requests stay unanswered until the
    // first picture is taken, which keeps the cover up.
    OpenHall();
    hw_.Seconds(0.5f);
    Shot("loading_cover", {{0x9070e0}});
    Answer("/app/game/get_ranking_levels", R"({"code":1,"msg":"","data":[]})");
    Answer("/app/user/index", DefaultUser().ToJson());
    hw_.Seconds(1.5f);  // the lobby fills in after a second; the exit takes one more
    Shot("loading_cover_exit");
}

TEST_F(HallScreens, TabsAndSidebarMenus) {
    OpenLobby();
    // This button both unfolds and folds the column, so it serves as the open and the close path
    // of its own case.
    constexpr const char* kColumn = "Canvas/sidebar/sidebarBtn";
    struct Case {
        const char* name;
        std::string open;   // a tab, or a button of the sidebar's column
        std::string close;  // back to the map
        std::vector<ExpectedColour> colours;
    };
    const std::string tab = "Canvas/hallFrame/bottom/", item = "Canvas/sidebar/btnNode/";
    const Case cases[] = {
        {"menu_store", tab + "shopBtn", tab + "gameBtn", {{kTopBar}, {0x47366a}}},
        {"menu_rank", tab + "rankBtn", tab + "gameBtn", {{kTopBar}, {0x47366a}}},
        {"menu_sidebar", kColumn, kColumn, {{kTopBar}, {0xf9aec3}}},
        {"menu_user", item + "userBtn", "Canvas/userinfoMenu/BG/Button_Close", {{kPanel}, {kDim}}},
        {"menu_settings", item + "setBtn", "Canvas/homeoptionMenu/BG/Button_Close", {{kPanel}, {kDim}}},
        {"menu_feedback", item + "feedbackBtn", "Canvas/feedbackMenu/BG/Button_Close", {{kPanel}, {kDim}}},
        {"menu_share", item + "shareBtn", "Canvas/shareMenu/BG/Button_Close", {{kPanel}, {kDim}}},
        {"menu_mail", item + "mailBtn", "Canvas/mailMenu/BG/Button_Close", {{kPanel}}},
        {"menu_bag", item + "bagBtn", "Canvas/itemMenu/BG/closeBtn", {{kPanel}}},
    };
    // Each case starts and ends on the map with the column folded, so the cases do not depend on
    // their order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // True when the path starts with the column's prefix. Such buttons can be tapped only
        // while the column is unfolded: menu_mail taps the column, the mail button, the close
        // button and the column again. menu_sidebar has a different prefix and gets no extra tap,
        // which would fold the column before its picture.
        const bool inColumn = c.open.rfind(item, 0) == 0;
        if (inColumn) TapAndSettle(kColumn);
        TapAndSettle(c.open);
        Shot(c.name, c.colours);
        TapAndSettle(c.close);
        if (inColumn) TapAndSettle(kColumn);
    }
}

TEST_F(HallScreens, ToastsOverTheMap) {
    OpenLobby();
    AnimationMgr::ToastTip(nullptr, "体力不足，请稍后再来");
    hw_.Seconds(0.5f);
    // The second toast comes half a second after the first, while that one is still up, so the
    // picture covers two toasts at once.
    AnimationMgr::ToastTip(nullptr, "网络连接失败");
    hw_.Seconds(0.5f);
    Shot("toast_over_map", {{kTopBar}, {kToast}});
    // Nothing of the map shows through the toast's background: left and
    // right of its text, every pixel is the toast's own dark purple.
    engine::Node* tip = hw_.Find("Canvas/toastMenu/toastTip");
    ASSERT_NE(tip, nullptr);
    const engine::ui::Rect r = engine::ui::RectTransform::Of(*tip)->WorldRect();
    // Last() refers to the target that the next Shot passes on to be drawn again, so the pixels
    // are read before that shot.
    const auto& picture = shots_.Last();
    // World coordinates have their origin in the middle of the 750 x 1334 screen with y upwards,
    // while picture rows count down from the top, so y becomes 667 - y. The 12 pixels keep the
    // samples off the toast's edges. A toast from y = 0 to 100 gives rows 579 up to 655, not
    // included.
    const int top = 667 - static_cast<int>(r.YMax()) + 12, bottom = 667 - static_cast<int>(r.YMin()) - 12;
    int samples = 0;
    // Two columns near each end of the toast, at 12, 16, 84 and 88 percent of its width, stay
    // clear of the text in the middle.
    for (const float fx : {0.12f, 0.16f, 0.84f, 0.88f}) {
        const int x = 375 + static_cast<int>(r.x + r.width * fx);
        for (int y = top; y < bottom; y += 4) {
            const uint32_t rgba = picture.PixelRgba(x, y);
            // A pixel is packed as 0xRRGGBBAA, so red is the top byte and alpha is left out. The
            // limits let the toast's own 0x33243f pass, with some room for blending, while the
            // map's pink 0xf9aec3 and the top bar's 0x4d609c both fail.
            const int red = static_cast<int>(rgba >> 24), green = static_cast<int>((rgba >> 16) & 0xff),
                      blue = static_cast<int>((rgba >> 8) & 0xff);
            EXPECT_TRUE(red < 0x50 && green < 0x40 && blue < 0x60 && blue > green)
                << std::hex << "map shows through the toast at " << std::dec << x << "," << y << ": #" << std::hex
                << (rgba >> 8);
            ++samples;
        }
    }
    // Without this an empty or very flat rect would skip the loop and pass unchecked. With four
    // columns it takes at least 11 rows, or 44 samples.
    EXPECT_GT(samples, 40);
    // The second pops over the first while that one fades.
    hw_.Seconds(0.75f);
    Shot("toasts_stacked", {{kToast}});
}

}  // namespace

TEST_F(HallScreens, TutorialSteps) {
    // Set before the lobby opens, so that it already opens as on a first visit.
    firstVisit_ = true;
    OpenLobby();
    hw_.Seconds(0.5f);
    Shot("tutorial_island", {{0xf9aec3}});  // island 1 bright inside the hole
    TapAndSettle("Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1");
    // Five samples are enough here in place of the usual 20, since little of the sky is left
    // bright in this step.
    Shot("tutorial_level", {{0xb6e6ff, 5}});
    TapAndSettle("Canvas/hallMenu/bigLevel/smallLevel/ListContainer/List/smallLevelItem/levelBtn1");
    Shot("tutorial_start");
}

TEST_F(HallScreens, StorePurchaseConfirmation) {
    OpenLobby();
    TapAndSettle("Canvas/hallFrame/bottom/shopBtn");
    // This first tap comes before the goods are answered and leads to the price list. The same
    // button is tapped again after the replies, and then it opens the confirmation.
    TapAndSettle("Canvas/hallMenu/storeMenu/Scroll View/Viewport/Content/heart_store/itemGroup/item1/Button");
    Shot("store_heart_prices", {{kTopBar}});
    // One list for the diamond page (the account store), one for the rows.
    for (int list = 0; list < 2; ++list) {
        Answer("/app/game/goods", R"({"code":1,"msg":"","data":{"health":[{"limit":5,"diamond":10,"health":5}],
            "coins":[],"tiaozhanquan":[],"goods":[{"goods_id":1,"goods_name":"60钻石","price":"6.00","desc":"60"}]}})");
    }
    TapAndSettle("Canvas/hallMenu/storeMenu/Scroll View/Viewport/Content/heart_store/itemGroup/item1/Button");
    Shot("store_confirm", {{kPanel}, {kDim}});
}

TEST_F(HallScreens, SignInShareRewardAndAccountDialogs) {
    OpenLobby();
    engine::json::Json days = engine::json::Json::array();
    // Entry 2 is today, because its offset is (2 - 2) * 86400 = 0. The two days before it have
    // status 1, which agrees with the day_count of 2 in the reply. The reward types cycle through
    // 0, 1 and 2, and the amounts run from 100 to 400.
    for (int i = 0; i < 7; ++i) {
        days.push_back({{"status", i < 2 ? 1 : 0},
                        {"day", UnixNow() + (i - 2) * 86400},
                        {"reward", {{"type", i % 3}, {"data", 100 + i * 50}}}});
    }
    auto* daily = hw_.World().FindComponent<hallMgr>()->dailyMenu->GetComponent<hall_dailyMenu>();
    // The menu gets the fixture's clock, the same one that dated the reply, so both agree on which
    // day is today. It is set before the reply arrives. The lambda holds the fixture's pointer and
    // is valid only as long as the test runs.
    daily->unixNow = [this] { return UnixNow(); };
    Answer("/app/user/get_signed",
           engine::json::Json{{"code", 1}, {"data", {{"days", days}, {"day_count", 2},
                                                     {"full_rewards", {{"type", 2}, {"data", 50}}}}}}
               .dump());
    hw_.Seconds(0.6f);
    Shot("menu_daily", {{kPanel}, {kDim}});
    TapAndSettle("Canvas/dailyMenu/BG/Button_Close");

    TapAndSettle("Canvas/sidebar/sidebarBtn");
    TapAndSettle("Canvas/sidebar/btnNode/shareBtn");
    TapAndSettle("Canvas/shareMenu/BG/Button_fenxiang");
    // Plays the part of the WeChat app by reporting a successful share. The frames after it let
    // the game send its own request, which is then answered for the reward to show.
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Emit(
        Quon::Kesh::WeChatModule::wxCallbackStruct{"wxShareResultCallback", true, ""});
    hw_.Frames(2);
    Answer("/app/game/share_success", R"({"code":1,"msg":""})");
    hw_.Seconds(0.6f);
    Shot("menu_share_reward", {{kPanel}});
    TapAndSettle("Canvas/shareMenu/shareRewardMenu/BG/confirmrewardBtn");

    // The column unfolded before sharing is still open, so a tap on it here would fold it away.
    TapAndSettle("Canvas/sidebar/btnNode/setBtn");
    TapAndSettle("Canvas/homeoptionMenu/BG/Button_Exit");
    Shot("menu_logout", {{kPanel}});
    // Cancelling goes back to the settings menu, where the button for deleting the account is.
    TapAndSettle("Canvas/homeoptionMenu/exitloginMenu/BG/cancelBtn");
    TapAndSettle("Canvas/homeoptionMenu/BG/Button_loginoff");
    Shot("menu_delete_account", {{kPanel}});
    TapAndSettle("Canvas/homeoptionMenu/loginoffMenu/BG/agreeBtn");
    Shot("menu_delete_confirm", {{kPanel}});
}
