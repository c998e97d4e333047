// The diamond store as a player meets it: the packs the server lists on the
// page, what a tap on a slot does, and every kind of goods reply.

#include "foundation/Net.h"
#include "platform/assets/Resources.h"
#include "tests/account/StoreFixture.h"

using Quon::Kesh::IAPManager;
using Quon::Kesh::Net;
using namespace kesh::test;

// The amount is worked out from GetPrice's output, so the two calls are checked as a chain. "6.00"
// becomes "6" and then 600. Text that is no number becomes "0", while "-3" keeps its sign as text
// and still charges 0. Values such as 0.53 and 1.05 have no exact binary form, so cutting instead
// of rounding could lose a hundredth.
TEST(StorePrice, PricesAreNormalisedAndChargedInRoundedHundredths) {
    struct Case {
        std::string price, shown;
        int fen;
    };
    const Case cases[] = {
        {"6.00", "6", 600}, {"12.5", "12.5", 1250}, {"abc", "0", 0},  {"", "0", 0},
        {"0.1", "0.1", 10}, {"1.05", "1.05", 105},  {"0.53", "0.53", 53}, {"-3", "-3", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IAPManager::GetPrice(c.price), c.shown) << c.price;
        EXPECT_EQ(IAPManager::AmountInFen(IAPManager::GetPrice(c.price)), c.fen) << c.price;
    }
}

class StorePage : public StoreFixture {};

TEST_F(StorePage, OpensOverTheCallerAndAsksForTheBuildsGoods) {
    OpenStore();
    ASSERT_NE(canvas->Find("pubstoreMenu"), nullptr);
    EXPECT_EQ(Sent("/app/game/goods"), 1u);
    EXPECT_EQ(LastBody("/app/game/goods"), "platform=6&bundle_id=com.quon.kesh");
    EXPECT_FALSE(Shown("Canvas/pubstoreMenu/IAP_loading")) << "the cover is for Apple's store only";
}

TEST_F(StorePage, TwoPacksFillTwoSlotsAndTheThirdStaysAsAuthoredAndDead) {
    OpenStore();
    // Slot 3's authored texts have to be read before the goods reply arrives. They are the only
    // reference for showing later that a two-pack reply left the slot untouched.
    const std::string authoredPrice = TextAt(std::string(kPage) + "/itemGroup/item3/Button/Text");
    const std::string authoredDesc = TextAt(std::string(kPage) + "/itemGroup/item3/itemBG/itemNum");
    Answer("/app/game/goods", GoodsReply({Pack("g6", "6.00", "60钻石"), Pack("g12", "12.5", "125钻石")}));

    EXPECT_FALSE(Shown("Canvas/pubstoreMenu/gold_store"));
    EXPECT_FALSE(Shown("Canvas/pubstoreMenu/heart_store"));
    EXPECT_EQ(TextAt(SlotButton(1) + "/Text"), "6");
    EXPECT_EQ(TextAt(std::string(kPage) + "/itemGroup/item1/itemBG/itemNum"), "60钻石");
    EXPECT_EQ(TextAt(SlotButton(2) + "/Text"), "12.5");
    EXPECT_EQ(TextAt(SlotButton(3) + "/Text"), authoredPrice);
    EXPECT_EQ(TextAt(std::string(kPage) + "/itemGroup/item3/itemBG/itemNum"), authoredDesc);
    // The slot's "json" child carries the pack record in a Text component. The component must
    // exist but be disabled, or the raw record would be drawn over the button.
    const auto* record = hw.Get(SlotButton(1) + "/json").GetComponent<engine::ui::Text>();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->Enabled()) << "the pack record never shows";

    hw.Seconds(0.5f);
    // The tap itself has to succeed, so the zero orders below show that an unfilled slot ignores
    // taps, not that the tap missed.
    ASSERT_TRUE(TapSlot(3));
    hw.Frames(2);
    EXPECT_EQ(Sent("/app/order/submit"), 0u);
    ASSERT_TRUE(TapSlot(2));
    hw.Frames(2);
    // The order carries the id from the goods reply, not the slot number: slot 2 sends g12.
    EXPECT_EQ(LastBody("/app/order/submit"), "goods_id=g12");
}

// Packs fill the slots in reply order and the surplus is dropped. With a, b, c and d, slot 3 holds
// c, no fourth item node is made, and the tap orders c.
TEST_F(StorePage, FourPacksShowTheFirstThree) {
    OpenStoreWith(GoodsReply(
        {Pack("a", "1", "10钻石"), Pack("b", "2", "20钻石"), Pack("c", "3", "30钻石"), Pack("d", "4", "40钻石")}));
    EXPECT_EQ(TextAt(SlotButton(3) + "/Text"), "3");
    EXPECT_EQ(hw.Find(std::string(kPage) + "/itemGroup/item4"), nullptr);
    hw.Seconds(0.5f);
    ASSERT_TRUE(TapSlot(3));
    hw.Frames(2);
    EXPECT_EQ(LastBody("/app/order/submit"), "goods_id=c");
}

TEST_F(StorePage, TheExitButtonClosesThePanel) {
    OpenStoreWith(ThreePacks());
    hw.Seconds(0.5f);
    ASSERT_TRUE(ui.Tap(std::string(kPage) + "/exitBtn"));
    hw.Frames(1);
    EXPECT_EQ(canvas->Find("pubstoreMenu"), nullptr);
}

// Code 0 and a code the store does not know, here 7, differ only in the alert text. The server's
// own message "no" is not what the player sees.
TEST_F(StorePage, ARefusedOrUnknownGoodsReplyAlertsAndClosesThePanel) {
    struct Case {
        int code;
        std::string text;
    };
    for (const Case& c : {Case{0, "获取内购砖石数据失败!~"}, Case{7, "异常错误导致获取内购砖石数据失败!~"}}) {
        // Each pass needs a new panel, because the failed reply of the pass before has closed the
        // last one.
        OpenStore();
        Answer("/app/game/goods", CodeReply(c.code, "no"));
        EXPECT_EQ(canvas->Find("pubstoreMenu"), nullptr) << c.code;
        EXPECT_EQ(TextAt(kAlertTitle), "提示");
        EXPECT_EQ(TextAt(kAlertText), c.text);
        // The alert hangs on the canvas and outlives the panel. It is dismissed here so that the
        // next pass reads its own alert and not this one.
        ASSERT_TRUE(PressAlert());
        hw.Frames(1);
        EXPECT_EQ(canvas->Find("Alert"), nullptr);
    }
}

TEST_F(StorePage, AnUnreadableReplyOffersARetryThatRunsOnlyOnTheButton) {
    OpenStore();
    hw.Frames(1);
    // The status is 200, so only the body makes this reply a failure. The lookup result is used
    // directly, which needs the goods request to be waiting already.
    server->Answer(*server->FindPending("/app/game/goods"), 200, "<html>busy</html>");
    hw.Frames(2);
    EXPECT_EQ(TextAt(kAlertTitle), "网络错误");
    EXPECT_EQ(TextAt(kAlertText), "网络错误导致异常,点击下方确认按钮重试!~");
    // Five idle seconds must leave the count at 1. Only the button press below raises it to 2.
    hw.Seconds(5.0f);
    EXPECT_EQ(Sent("/app/game/goods"), 1u) << "no retry by itself";
    ASSERT_TRUE(PressAlert());
    hw.Frames(1);
    EXPECT_EQ(Sent("/app/game/goods"), 2u);
    // This answers the second request. The first slot then shows its price, so the same panel
    // recovers without being opened again.
    Answer("/app/game/goods", ThreePacks());
    EXPECT_EQ(TextAt(SlotButton(1) + "/Text"), "6");
}

// Code -1 takes another path than the other failures: the scene changes to Login, and the stored
// login must survive that change.
TEST_F(StorePage, AnExpiredLoginGoesToTheLoginSceneAndKeepsTheStoredLogin) {
    OpenStore();
    Answer("/app/game/goods", CodeReply(-1, "登录已失效"));
    EXPECT_EQ(hw.World().ActiveScene(), "Login");
    EXPECT_EQ(Net::Public::GetAuth(), kStoreAuth) << "the login scene's own check finds it expired";
}

TEST_F(StorePage, OpeningWithoutAParentOpensAndFetchesNothing) {
    IAPManager::LoadStore(nullptr, IAPManager::BuyCallBackFn{});
    hw.Frames(2);
    // This counts requests to every address, not just the goods one, so nothing at all may be sent
    // without a parent.
    EXPECT_EQ(server->Requests().size(), 0u);
    EXPECT_EQ(Store(), nullptr);
}

// The hall store menu's diamond page: a "diamond_store" node the store fills in place.
class HallStorePage : public StoreFixture {
protected:
    // Builds a new menu under the canvas on each call, so a test calls it once and keeps the page
    // node it finds inside.
    engine::Node& Menu() {
        engine::Node* menu = engine::InstantiateTemplate(hw.World(), "Pub_UI/pubstoreMenu", canvas);
        return *menu;
    }
};

// The page belongs to the hall menu here, so a refused reply must not close it as it closes the
// store's own panel. The three slots show "-" and the alert still appears.
TEST_F(HallStorePage, AFailedGoodsReplyKeepsThePageWithDashes) {
    engine::Node& page = *Menu().Find("diamond_store");
    IAPManager::AddStoreScript(&page, canvas, IAPManager::BuyCallBackFn{});
    Answer("/app/game/goods", CodeReply(0));
    ASSERT_NE(canvas->Find("pubstoreMenu/diamond_store"), nullptr);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(TextAt(std::string(kPage) + "/itemGroup/item" + std::to_string(slot) + "/itemBG/itemNum"), "-");
    }
    EXPECT_EQ(TextAt(kAlertText), "获取内购砖石数据失败!~");
}

// The second call must find the component left by the first and reuse it. A second component would
// send a second goods request.
TEST_F(HallStorePage, AddingTwiceKeepsOneStoreAndOneGoodsRequest) {
    engine::Node& page = *Menu().Find("diamond_store");
    IAPManager::AddStoreScript(&page, nullptr, IAPManager::BuyCallBackFn{});
    IAPManager::AddStoreScript(&page, canvas, IAPManager::BuyCallBackFn{});
    hw.Frames(1);
    EXPECT_EQ(Sent("/app/game/goods"), 1u);
    EXPECT_EQ(page.GetComponents<IAPManager>().size(), 1u);
    EXPECT_TRUE(page.GetComponent<IAPManager>()->OnlyScript);
    // The first call passed no alert parent, so the canvas can only have come from the second
    // call. Adding again updates the existing store.
    EXPECT_EQ(page.GetComponent<IAPManager>()->AlertParent.TryGet(), canvas);
}

// The node's name decides: gold_store comes from the same menu, yet gets no component and causes
// no request.
TEST_F(HallStorePage, ANodeNamedOtherwiseIsLeftAlone) {
    engine::Node& other = *Menu().Find("gold_store");
    IAPManager::AddStoreScript(&other, canvas, IAPManager::BuyCallBackFn{});
    hw.Frames(1);
    EXPECT_EQ(other.GetComponent<IAPManager>(), nullptr);
    EXPECT_EQ(server->Requests().size(), 0u);
}
