// The bag as the player opens it: system items with their info box, the
// games' props with their counts and the explaining bubble.

#include "tests/hall/HallFixture.h"

#include "hall/hallMgr.h"
#include "hall/hall_bagMenu.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using hall_test::HallFixture;

namespace {

// Drives the bag menu inside a running headless lobby. OpenBag opens the lobby, gives the items
// reply, opens the menu and lets half a second pass; the tests then read the scene by node path or
// through the menu's icon list. The paths are built from the four prefixes below, so a renamed
// node breaks lookups here. System items are checked through the icons and the info box, game
// props through the counts on their buttons and one shared bubble.
constexpr const char* kBag = "Canvas/itemMenu/BG/";
constexpr const char* kInfo = "Canvas/itemMenu/BG/SYSTEMItemBG/systemItemBG_info/";
constexpr const char* kIcons = "Canvas/itemMenu/BG/SYSTEMItemBG/Scroll View/Viewport/Content/";
constexpr const char* kGroups = "Canvas/itemMenu/BG/GAMEItemBG/Scroll View/Viewport/Content/";

// Both arguments are pasted raw between the array brackets: an empty string gives an empty list,
// and several objects need their own commas, as in the two-item reply further down.
std::string BagReply(const std::string& systemItems, const std::string& gameItems) {
    return R"({"code":1,"msg":"","data":{"system_items":[)" + systemItems + R"(],"game_items":[)" + gameItems +
           "]}}";
}

}  // namespace

class BagTest : public HallFixture {
protected:
    hall_bagMenu& Bag() { return *hw_.World().FindComponent<hallMgr>()->bagMenu->GetComponent<hall_bagMenu>(); }
    void OpenBag(const std::string& reply) {
        OpenLobby();
        Answer("/app/game/get_my_items", reply);
        Bag().openBagMenu();
        hw_.Seconds(0.5f);
    }
    // Reads the menu's live list, so the lobby must be open. A negative index becomes a huge
    // size_t, which at() refuses just like one past the end.
    engine::Node& Icon(int index) {
        const auto& icons = Bag().hallIconList;
        return *icons.at(static_cast<size_t>(index));
    }
    static std::string CountOf(engine::Node& icon) {
        return icon.Find("itemNum")->GetComponent<engine::ui::Text>()->GetText();
    }
};

TEST_F(BagTest, NoSystemItemsSaysSoAndShowsNoIcon) {
    OpenBag(BagReply("", ""));
    EXPECT_EQ(TextAt(std::string(kInfo) + "Text"), hall_bagMenu::kEmptyText);
    EXPECT_EQ(TextAt(std::string(kInfo) + "Image/Text"), "");
    EXPECT_FALSE(Shown(std::string(kIcons) + "item"));
}

TEST_F(BagTest, SystemItemsShowCountsSelectTheFirstAndPassTheCouponsToTheRankTab) {
    OpenBag(BagReply(R"({"item_number":3,"item_key":"tiaozhanquan","item_name":"券"},)"
                     R"({"item_number":1,"item_key":"unknown_key","item_name":"别的"})",
                     ""));
    ASSERT_TRUE(Icon(1).ActiveInHierarchy());
    EXPECT_EQ(CountOf(Icon(0)), "x3");
    EXPECT_EQ(CountOf(Icon(1)), "x1");
    EXPECT_EQ(TextAt(std::string(kInfo) + "Text"), "挑战关卡的入场券");
    EXPECT_EQ(TextAt(std::string(kInfo) + "Image/Text"), "挑战券") << "the table's name, not the reply's";
    engine::Node& rank = *hw_.World().FindComponent<hallMgr>()->rankMenu;
    EXPECT_EQ(rank.Find("Scroll View/Viewport/Content/rankmenuBack/tiaozhanquan_bubble/Text")
                  ->GetComponent<engine::ui::Text>()
                  ->GetText(),
              "拥有挑战券:3");

    // A key the table lacks: empty texts and no picture; then back to the first.
    ASSERT_TRUE(ui_.Tap(Icon(1)));
    EXPECT_EQ(TextAt(std::string(kInfo) + "Text"), "");
    EXPECT_EQ(hw_.Get(std::string(kInfo) + "Image").GetComponent<engine::ui::Image>()->GetSprite(), nullptr);
    ASSERT_TRUE(ui_.Tap(Icon(0)));
    EXPECT_EQ(TextAt(std::string(kInfo) + "Text"), "挑战关卡的入场券");
    EXPECT_FALSE(Shown(std::string(kInfo) + "Button")) << "the use button stays hidden";

    // A later, shorter reply hides the icon it no longer needs.
    Bag().getAllProp();
    // getAllProp asks for the items again. The two frames let that request go out before the reply
    // is given.
    hw_.Frames(2);
    Answer("/app/game/get_my_items", BagReply(R"({"item_number":2,"item_key":"tiaozhanquan","item_name":""})", ""));
    // The icon is switched off but stays in the list, so Icon(1) can still be looked up after the
    // list shrinks from two items to one.
    EXPECT_FALSE(Icon(1).ActiveInHierarchy());
    EXPECT_EQ(CountOf(Icon(0)), "x2");
}

TEST_F(BagTest, GamePropCountsLandOnTheirButtonsAndOthersKeepTheirs) {
    // Item 1007 lands on item2 of game_DZK. Item 4242 belongs to none of the buttons read below,
    // so its 9 appears on neither and both keep x0.
    OpenBag(BagReply("", R"({"item_id":1007,"game_id":5,"item_number":2},{"item_id":4242,"game_id":5,"item_number":9})"));
    ASSERT_TRUE(ui_.Tap(std::string(kBag) + "SYSTEMItemBG/toGameItemBtn"));
    EXPECT_EQ(TextAt(std::string(kGroups) + "game_DZK/gameItems/item2/itemNum"), "x2");
    EXPECT_EQ(TextAt(std::string(kGroups) + "game_DZK/gameItems/item1/itemNum"), "x0");
    EXPECT_EQ(TextAt(std::string(kGroups) + "game_LLK/gameItems/item2/itemNum"), "x0");
}

TEST_F(BagTest, APropBubbleShowsOnceUntilItHasGone) {
    OpenBag(BagReply("", ""));
    ASSERT_TRUE(ui_.Tap(std::string(kBag) + "SYSTEMItemBG/toGameItemBtn"));
    const std::string bubble = std::string(kBag) + "GAMEItemBG/itemUI_bubble/Text";
    ASSERT_TRUE(ui_.Tap(std::string(kGroups) + "game_XXL/gameItems/item2"));
    hw_.Seconds(0.2f);
    ASSERT_TRUE(ui_.Tap(std::string(kGroups) + "game_XXL/gameItems/item3"));
    EXPECT_EQ(TextAt(bubble), "敲碎任意一个方块") << "the second tap is ignored";
    // With the 0.2 seconds above this makes two seconds since the first tap, by which time the
    // bubble has gone and a tap on item3 is accepted.
    hw_.Seconds(1.8f);
    EXPECT_FALSE(Shown(bubble));
    ASSERT_TRUE(ui_.Tap(std::string(kGroups) + "game_XXL/gameItems/item3"));
    EXPECT_EQ(TextAt(bubble), "消除3×3范围内的方块");
}
