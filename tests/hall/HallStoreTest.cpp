// The store tab's diamond-priced packs: prices and amounts from the goods
// list, the confirmation, the purchase requests and what they refresh.

#include "tests/hall/HallFixture.h"

#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <gmock/gmock.h>

using hall_test::HallFixture;
using ::testing::Contains;

namespace {

// Both prefixes end in a slash, so a child path is added directly. Pack("heart_store", 1) gives
// this prefix followed by heart_store/itemGroup/item1.
const std::string kContent = "Canvas/hallMenu/storeMenu/Scroll View/Viewport/Content/";
const std::string kTip = "Canvas/buyTipMenu/BG/";

std::string Pack(const std::string& row, int k) { return kContent + row + "/itemGroup/item" + std::to_string(k); }

// The list order decides the pack: the first health entry prices item1 of heart_store at 20
// diamonds for 5 hearts. There are only two coupon offers, so the third coupon pack stays without
// one.
constexpr const char* kGoods = R"({"code":1,"msg":"","data":{"goods":[
    {"goods_id":1,"goods_name":"60钻石","price":"6.00","state":1,"desc":"60"},
    {"goods_id":2,"goods_name":"300钻石","price":"30.00","state":1,"desc":"300"}],"gifts":[],
  "coins":[{"coin":100,"diamond":10},{"coin":600,"diamond":50},{"coin":1300,"diamond":100}],
  "health":[{"limit":3,"diamond":20,"health":5},{"limit":0,"diamond":30,"health":12},{"limit":1,"diamond":60,"health":30}],
  "tiaozhanquan":[{"number":1,"diamond":25},{"number":5,"diamond":90}]}})";

// A missing image or sprite gives an empty name, so a comparison fails with a readable message
// instead of a crash.
std::string SpriteName(const engine::Node& node) {
    auto* image = node.GetComponent<engine::ui::Image>();
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

}  // namespace

class HallStoreTest : public HallFixture {
protected:
    // With answerGoods false the goods requests stay pending and the store opens unpriced. The
    // loop is needed because one Answer settles a single request, and more than one goes to the
    // same path.
    void OpenStore(bool answerGoods = true) {
        OpenLobby();
        // The diamond page (the account store) and the diamond-priced rows ask apart.
        while (answerGoods && HasPending("/app/game/goods")) Answer("/app/game/goods", kGoods);
        ASSERT_TRUE(ui_.Tap("Canvas/hallFrame/bottom/shopBtn"));
        hw_.Seconds(0.5f);
    }
    void ScrollToEnd() {
        ASSERT_TRUE(ui_.Drag("Canvas/hallMenu/storeMenu/Scroll View", {0, -1500}, 12, 2));
        hw_.Seconds(1.0f);
    }
    // The buy button appears only for a priced pack, so this helper needs the goods list to have
    // been answered. Its asserts do not stop the calling test.
    void PressAndConfirm(const std::string& pack) {
        ASSERT_TRUE(ui_.Tap(pack + "/Button"));
        hw_.Seconds(0.5f);
        ASSERT_TRUE(Shown(kTip + "buyBtn"));
    }
};

TEST_F(HallStoreTest, APackSellsAtTheServersPriceAndADoubleTapBuysOnce) {
    OpenStore();
    EXPECT_EQ(TextAt(Pack("heart_store", 1) + "/Button/Text"), "20");
    EXPECT_EQ(TextAt(Pack("heart_store", 1) + "/itemBG/itemNum"), "5");
    EXPECT_EQ(TextAt(Pack("heart_store", 1) + "/purchaselimit"), "剩余3次");
    EXPECT_EQ(TextAt(Pack("heart_store", 2) + "/purchaselimit"), "剩余0次");

    PressAndConfirm(Pack("heart_store", 1));
    EXPECT_EQ(TextAt(kTip + "tipText"), "是否消费20钻石购买");
    EXPECT_EQ(TextAt(kTip + "tipText/rewards/Text"), "5");
    EXPECT_EQ(SpriteName(hw_.Get(kTip + "tipText/rewards/ItemIcon")), "itemIcon_heart");
    ASSERT_TRUE(ui_.Tap(kTip + "buyBtn"));
    // The result is not checked, because the dialog may already refuse taps. What counts is that
    // only one purchase request goes out.
    ui_.Tap(kTip + "buyBtn");
    hw_.Seconds(0.6f);
    EXPECT_EQ(Sent("/app/game/get_health"), 1);
    EXPECT_EQ(LastBody("/app/game/get_health"), "diamond=20");
    EXPECT_FALSE(Shown("Canvas/buyTipMenu"));

    // Taken before the purchase is answered, so that the check below sees just the one request the
    // success causes.
    const int goodsAsked = Sent("/app/game/goods");
    AnswerCode("/app/game/get_health", 1);
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("购买成功"));
    EXPECT_EQ(Sent("/app/game/goods"), goodsAsked + 1) << "the purchases left are asked for again";
    EXPECT_TRUE(HasPending("/app/user/new_health"));
    // 100 diamonds less the price of 20 leaves 80. The top bar takes its totals from this reply,
    // and Answer fails if the purchase did not ask for it.
    Answer("/app/game/check_product", R"({"code":1,"msg":"","data":{"health":30,"diamond":80,"coin":1000}})");
    EXPECT_EQ(TextAt("Canvas/hallFrame/top/status_diamonds/Text"), "80") << "the top bar shows the new totals";
}

TEST_F(HallStoreTest, GoldAndCouponsGoToTheirOwnEndpoints) {
    struct Case {
        const char* row;
        int pack;
        const char* path;
        const char* body;
        const char* amount;
        const char* icon;
    };
    // Pack numbers count from 1 in the goods list: gold pack 2 is the entry with 600 coins for 50
    // diamonds, coupon pack 1 the entry with one coupon for 25.
    const Case cases[] = {
        {"gold_store", 2, "/app/game/get_coin", "diamond=50", "600", "itemIcon_coin"},
        {"tiaozhanquan_store", 1, "/app/game/get_coupon", "diamond=25", "1", "itemIcon_challengeVouchers"},
    };
    OpenStore();
    ScrollToEnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PressAndConfirm(Pack(c.row, c.pack));
        // Skips the eight characters of diamond= to get the price, so diamond=50 gives 50. The
        // prompt for these rows ends in a space, which the one for hearts does not.
        EXPECT_EQ(TextAt(kTip + "tipText"), std::string("是否消费") + (c.body + 8) + "钻石购买 ");
        EXPECT_EQ(TextAt(kTip + "tipText/rewards/Text"), c.amount);
        EXPECT_EQ(SpriteName(hw_.Get(kTip + "tipText/rewards/ItemIcon")), c.icon);
        ASSERT_TRUE(ui_.Tap(kTip + "buyBtn"));
        hw_.Seconds(0.6f);
        EXPECT_EQ(LastBody(c.path), c.body);
        // Read anew in each round, since the purchase before has already raised the total.
        const int asked = Sent("/app/game/check_product");
        AnswerCode(c.path, 1);
        // The net queue starts one request a frame; a coupon also refreshes the bag first.
        hw_.Frames(2);
        EXPECT_EQ(Sent("/app/game/check_product"), asked + 1);
    }
    EXPECT_EQ(TextAt(Pack("tiaozhanquan_store", 3) + "/Button/Text"), "160") << "a missing offer keeps the template's text";
}

// The price 6.00 is shown as 6, and the amount comes from the desc field, not from the name.
TEST_F(HallStoreTest, TheDiamondPageShowsTheAccountStoresPacks) {
    OpenStore();
    EXPECT_EQ(TextAt(Pack("diamond_store", 1) + "/diamond_store_Button/Text"), "6");
    EXPECT_EQ(TextAt(Pack("diamond_store", 2) + "/itemBG/itemNum"), "300");
    EXPECT_EQ(Sent("/app/game/goods"), 2) << "one list for the diamond page, one for the rows";
}

// Tries the same pack twice: first while the goods requests are still pending, then after all of
// them were refused. Neither may open the confirmation or send a purchase.
TEST_F(HallStoreTest, NothingIsSoldBeforeTheGoodsListPricedIt) {
    OpenStore(false);
    ASSERT_TRUE(ui_.Tap(Pack("heart_store", 1) + "/Button"));
    hw_.Seconds(0.5f);
    EXPECT_FALSE(Shown("Canvas/buyTipMenu"));
    while (HasPending("/app/game/goods")) AnswerCode("/app/game/goods", 0, "");
    ASSERT_TRUE(ui_.Tap(Pack("heart_store", 1) + "/Button"));
    hw_.Seconds(0.5f);
    EXPECT_FALSE(Shown("Canvas/buyTipMenu")) << "a refused goods list leaves the packs unpriced";
    EXPECT_EQ(Sent("/app/game/get_health"), 0);
}

// The same pack is bought again after the cancel, although its limit is 1, so the dialog must open
// a second time: a cancel uses nothing up.
TEST_F(HallStoreTest, CancelAndARefusalChangeNothing) {
    OpenStore();
    PressAndConfirm(Pack("heart_store", 3));
    ASSERT_TRUE(ui_.Tap(kTip + "cancelBtn"));
    hw_.Seconds(0.6f);
    EXPECT_FALSE(Shown("Canvas/buyTipMenu"));
    EXPECT_EQ(Sent("/app/game/get_health"), 0);

    PressAndConfirm(Pack("heart_store", 3));
    ASSERT_TRUE(ui_.Tap(kTip + "buyBtn"));
    // Both totals are read after the tap on buy and before the refusal, so any growth would come
    // from the refusal itself. The toast shows the server's own message.
    const int goodsAsked = Sent("/app/game/goods");
    const int totalsAsked = Sent("/app/game/check_product");
    AnswerCode("/app/game/get_health", 0, "钻石不足");
    hw_.Seconds(1.0f);
    EXPECT_THAT(Toasts(), Contains("钻石不足"));
    EXPECT_EQ(Sent("/app/game/goods"), goodsAsked);
    EXPECT_EQ(Sent("/app/game/check_product"), totalsAsked);
}
