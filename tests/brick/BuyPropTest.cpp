// The item panel before each attempt, acting as a player: choose items, pay
// with diamonds unless the bag holds them, redeem them and start play.

#include "tests/brick/BrickFixture.h"

#include "brick/BuyProp.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

using namespace Quon::DZK;
using brick_test::BrickFixture;
using brick_test::LevelJson;
using ::testing::Contains;

namespace {

constexpr const char* kBox = "*/购买道具/BG/道具Box/";
// The diamond amounts in the tests follow from these prices: 10 for 1006, 20 for 1007 and 30 for
// 1008. Ids and prices are strings, as in Owned.
constexpr const char* kCatalogue =
    R"({"code":1,"msg":"","data":{"items":[{"game_id":"5","id":"1006","item_name":"无敌板","itype":"1","price":"10"},)"
    R"({"game_id":"5","id":"1007","item_name":"额外的球","itype":"1","price":"20"},)"
    R"({"game_id":"5","id":"1008","item_name":"撞击球","itype":"1","price":"30"}]}})";
constexpr const char* kOk = R"({"code":1,"msg":"","data":{}})";

// Drives the panel step by step: the transport holds each request until the test answers it, so
// the state between a press and its reply can be checked. Open must come first, since it supplies
// the diamonds, the bag and the catalogue.
class ItemPanel : public BrickFixture {
protected:
    // A level without a tutorial, its panel answered: diamonds and the bag.
    void Open(int diamonds, const std::string& bag = "") {
        OpenGame();
        PlayLevel(LevelJson({{0, 0}, {5, 5}}));
        // The first panel went with the restart; answer both.
        AnswerAll("/app/game/check_product",
               R"({"code":1,"msg":"","data":{"health":5,"diamond":)" + std::to_string(diamonds) + R"(,"coin":0}})");
        AnswerAll("/app/game/get_my_items", R"({"code":1,"msg":"","data":{"game_items":[)" + bag + "]}}");
        AnswerAll("/app/game/get_items", kCatalogue);
    }
    void AnswerAll(const std::string& path, const std::string& body) {
        // Loops until nothing is pending on the path, so it also answers a request that leaves
        // during the two frames after a reply. A reply that made the game ask the same path again
        // each time would never let it end.
        while (auto index = fake_->FindPending(path)) {
            fake_->Answer(*index, 200, body);
            hw_.Frames(2);
        }
    }
    void Choose(const std::string& item) { ASSERT_TRUE(ui_.Tap(kBox + item)); }
    void PressStart() {
        // Not the button StartPlay taps: after this one, play begins only when the redemptions
        // have been answered.
        ASSERT_TRUE(ui_.Tap("*/购买道具/BG/startBtn_goumai"));
        hw_.Frames(2);
    }
    BuyProp* Panel() const {
        // The result is null once the panel's node is gone, so tests check it before reading
        // isTouch.
        engine::Node* node = hw_.Find("*/Canvas/Menu/buyItem");
        return node ? node->GetComponent<BuyProp>() : nullptr;
    }
};

// Makes one bag entry. Open pastes its bag text straight into a JSON array, so several entries
// need commas between them.
std::string Owned(int id, int count) {
    return R"({"item_id":")" + std::to_string(id) + R"(","game_id":"5","item_number":")" + std::to_string(count) +
           R"(","price":"0","itype":"1"})";
}

TEST_F(ItemPanel, ChosenItemsAreBoughtInOneExchangeRedeemedAndAppliedOnce) {
    Open(30);  // exactly the cost of 1006 and 1007
    Choose("无敌板道具");
    Choose("额外的球");
    EXPECT_EQ(hw_.Get(std::string("DZK_Game/Playing/Canvas/Menu/buyItem/Canvas/购买道具/BG/道具Box/无敌板道具/Text"))
                  .GetComponent<engine::ui::Text>()
                  ->GetText(),
              "已选中");
    PressStart();
    PressStart();  // a second press while the exchange is in flight
    // The second press must add nothing, or the player would pay twice.
    ASSERT_EQ(Sent("/app/game/exchange_item"), 1);
    // %2C is an encoded comma: both ids travel in one exchange, while redeeming sends one request
    // per item.
    EXPECT_EQ(LastBody("/app/game/exchange_item"), "item_id=1006%2C1007");
    Answer("/app/game/exchange_item", kOk);
    hw_.Frames(2);  // one request leaves per frame
    ASSERT_EQ(Sent("/app/game/use_item"), 2);
    Answer("/app/game/use_item", kOk);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::BuyProp) << "one redemption still awaited";
    Answer("/app/game/use_item", kOk);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
    EXPECT_TRUE(Playing::GoOnNoDie);
    // The next test, which does not choose item 1007, ends with 1 here.
    EXPECT_EQ(Playing::FallBallNum, 9);
    EXPECT_THAT(Tracked(), Contains("#useItem"));
}

TEST_F(ItemPanel, AnItemInTheBagIsOwnedAndRedeemedWithoutPaying) {
    // With no diamonds at all, only the bag entry for 1008 can let this press through.
    Open(0, Owned(1008, 1));
    Choose("撞击道具");
    PressStart();
    EXPECT_EQ(Sent("/app/game/exchange_item"), 0);
    ASSERT_EQ(Sent("/app/game/use_item"), 1);
    EXPECT_EQ(LastBody("/app/game/use_item"), "item_id=1008&game_id=5");
    Answer("/app/game/use_item", kOk);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
    EXPECT_EQ(Playing::FallBallNum, 1);
}

TEST_F(ItemPanel, TooFewDiamondsOpenTheStoreAndLeaveThePanelUsable) {
    // One short of the 10 + 20 that the two items cost together.
    Open(29);
    Choose("无敌板道具");
    Choose("额外的球");
    PressStart();
    EXPECT_EQ(Sent("/app/game/exchange_item"), 0);
    EXPECT_NE(hw_.Find("GameCanvas/Canvas/pubstoreMenu"), nullptr);
    EXPECT_THAT(Toasts(), Contains("所需钻石不足!~"));
    ASSERT_NE(Panel(), nullptr);
    // isTouch is false again after the refusal, so the panel is not left locked.
    EXPECT_FALSE(Panel()->isTouch);
}

TEST_F(ItemPanel, ARefusedRedemptionRefetchesTheBagAndTheNextPressRedeemsWithoutBuyingAgain) {
    Open(100);
    // Opening has already fetched the bag, so the later check compares against this count and not
    // against zero.
    const int bagFetches = Sent("/app/game/get_my_items");
    Choose("撞击道具");
    PressStart();
    Answer("/app/game/exchange_item", kOk);
    // The purchase went through but the redemption is refused by code 0, so the item is paid for
    // and unused. Fetching the bag again makes it count as owned.
    Answer("/app/game/use_item", R"({"code":0,"msg":"道具不足","data":{}})");
    EXPECT_THAT(Toasts(), Contains("道具不足"));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->isTouch);
    EXPECT_EQ(Sent("/app/game/get_my_items"), bagFetches + 1);
    Answer("/app/game/get_my_items", R"({"code":1,"msg":"","data":{"game_items":[)" + Owned(1008, 1) + "]}}");
    PressStart();
    // Still the one exchange from the first press; only use_item goes up, from 1 to 2.
    EXPECT_EQ(Sent("/app/game/exchange_item"), 1);
    EXPECT_EQ(Sent("/app/game/use_item"), 2);
    Answer("/app/game/use_item", kOk);
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
}

TEST_F(ItemPanel, AnIncompleteCatalogueSendsThePlayerBackToTheLobby) {
    OpenGame();
    // The list holds 1006 alone, without item_name and itype, and lacks 1007 and 1008. OpenGame is
    // used instead of Open, which would have answered with the full catalogue.
    Answer("/app/game/get_items", R"({"code":1,"msg":"","data":{"items":[{"game_id":"5","id":"1006","price":"10"}]}})");
    EXPECT_THAT(Toasts(), Contains("道具数据获取异常,点击下方确认返回大厅!~"));
}

}  // namespace
