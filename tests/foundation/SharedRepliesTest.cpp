// The replies that the hall and the games both read, and the two requests
// that frame every level.

#include "foundation/GameLevelNet.h"
#include "foundation/Get_Bag_Data.h"
#include "foundation/Get_Hall_Store.h"
#include "foundation/Get_Share_Link.h"
#include "foundation/Get_Start_Game.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedReplies, ShareContentsReadAsTheLocalServerSendsThem) {
    // The reward's type comes as the text "1" and its value as the number 200; both fields have to
    // end up as numbers.
    const auto share = Hall_Net::ReadReply<Hall_Net::Get_Share_Link>(R"({"code":1,"msg":"","data":{"wechat":{
        "title":"Plumora","summary":"来玩","target_url":"https://g.example/land","image_url":"",
        "share_url":"https://g.example/share","reward":{"type":"1","value":200}}}})");
    // Stops the test when the reply could not be read, since share is dereferenced on the next
    // lines.
    ASSERT_TRUE(share);
    EXPECT_EQ(share->code, 1);
    const Hall_Net::Wechat_Share_Link& link = share->data.wechat;
    EXPECT_EQ(link.title, "Plumora");
    EXPECT_EQ(link.summary, "来玩");
    EXPECT_EQ(link.target_url, "https://g.example/land") << "the games share this one";
    EXPECT_EQ(link.share_url, "https://g.example/share") << "the hall shares this one";
    EXPECT_EQ(link.reward.type, 1) << "a numeric string reads as its number";
    EXPECT_EQ(link.reward.value, 200);
}

TEST(SharedReplies, BagAndStoreListsKeepTheirOrderAndStoreGoodsStayTexts) {
    // Item 1003 is sent before 1001, so a reader that sorted by id would be noticed. The second
    // count comes as the text "7".
    const auto bag = Hall_Net::ReadReply<Hall_Net::Get_Bag_Data>(R"({"code":1,"data":{
        "game_items":[{"item_id":1003,"game_id":4,"item_number":2},{"item_id":1001,"game_id":4,"item_number":"7"}],
        "system_items":[{"item_number":5,"item_key":"tiaozhanquan","item_name":"挑战券"}]}})");
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->data.game_items.size(), 2u);
    EXPECT_EQ(bag->data.game_items[0].item_id, 1003);
    EXPECT_EQ(bag->data.game_items[1].item_number, 7);
    ASSERT_EQ(bag->data.system_items.size(), 1u);
    EXPECT_EQ(bag->data.system_items[0].item_key, "tiaozhanquan");

    const auto store = Hall_Net::ReadReply<Hall_Net::Get_Hall_Store>(R"({"code":1,"data":{
        "goods":[{"goods_id":12,"price":"6.00","apple_id":"com.x.d60"}],
        "coins":[{"coin":1000,"diamond":10}],"health":[{"limit":3,"diamond":20,"health":5}],
        "tiaozhanquan":[{"number":2,"diamond":30}]}})");
    ASSERT_TRUE(store);
    ASSERT_EQ(store->data.goods.size(), 1u);
    EXPECT_EQ(store->data.goods[0].goods_id, "12") << "a number fills a text field";
    EXPECT_EQ(store->data.goods[0].price, "6.00");
    // The reply above has no gifts at all; a list that is left out reads as empty and doesn't
    // spoil the rest.
    EXPECT_TRUE(store->data.gifts.empty());
    // at(0) raises on an empty list, so a lost entry fails the test without a size check of its
    // own.
    EXPECT_EQ(store->data.coins.at(0).coin, 1000);
    EXPECT_EQ(store->data.health.at(0).limit, 3);
    EXPECT_EQ(store->data.tiaozhanquan.at(0).diamond, 30);
}

TEST(SharedReplies, AReplyThatIsNoObjectReadsAsNothing) {
    // Empty text and an HTML error page are no JSON at all. The array and the plain number are
    // valid JSON, but not the object that a reply has to be.
    for (const char* text : {"", "<html>502</html>", "[1,2]", "42"}) {
        EXPECT_FALSE(Hall_Net::ReadReply<Hall_Net::Get_Start_Game>(text)) << text;
    }
    // A refusal by the server is still a readable reply: callers get its code and message, and
    // must look at the code before they use data.
    const auto refused = Hall_Net::ReadReply<Hall_Net::Get_Start_Game>(R"({"code":0,"msg":"体力不足"})");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->msg, "体力不足");
    EXPECT_EQ(refused->data.health, 0) << "a refusal without data keeps the defaults";
}

TEST(LevelRequests, FormsCarryTheEndpointsFieldsInOrder) {
    struct Case {
        const char* name;
        engine::HttpForm form;
        const char* body;
    };
    // The values for GameEndForm are game, level, status, score and stars. A challenge sends its
    // catalogue id, 3001, and not a game level above 10000.
    const Case cases[] = {
        {"a chapter start", GameLevelNet::StartGameForm(4, 17), "game_id=4&level_id=17"},
        {"a challenge start", GameLevelNet::StartGameForm(7, 3001), "game_id=7&level_id=3001"},
        {"a win", GameLevelNet::GameEndForm({4, 17, 1, 5200, 3}), "game_id=4&level_id=17&status=1&score=5200&stars=3"},
        {"a loss", GameLevelNet::GameEndForm({5, 9, 0, 0, 0}), "game_id=5&level_id=9&status=0&score=0&stars=0"},
    };
    // Compares the whole encoded body, so the order of the fields counts, and a loss must still
    // send its zeros instead of leaving those fields out.
    for (const Case& c : cases) EXPECT_EQ(c.form.Encode(), c.body) << c.name;
}

}  // namespace
