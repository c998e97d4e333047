// Screenshots of the lobby's menus filled from server replies: the mailbox,
// an opened mail, the claim-all panel, the bag's two pages, the user card and
// its rename panel, the ranking tab and the challenge list.

#include "tests/hall/HallFixture.h"
#include "tests/screens/ScreenShots.h"

#include "hall/MailPicture.h"
#include "hall/hallMgr.h"
#include "hall/hall_bagMenu.h"
#include "hall/hall_mailMenu.h"
#include "hall/hall_userMenu.h"
#include "platform/anim/AnimComponents.h"
#include "platform/assets/Texture.h"
#include "platform/core/World.h"

using hall_test::HallFixture;
using Json = engine::json::OrderedJson;

namespace {

constexpr uint32_t kPanel = 0xfff4e0;

// Wraps data in the reply envelope with code 1 and an empty message, and returns it as text ready
// for Answer. The data is taken by value and moved in, so a caller's own copy stays usable.
std::string Ok(Json data) { return Json{{"code", 1}, {"msg", ""}, {"data", std::move(data)}}.dump(); }

// Builds four mails that differ in their flags, so one picture shows several kinds of row. Each is
// a day older than the one before: the fourth is dated 1718000000 - 3 * 86400 = 1717740800. Just
// the third has receive_state 1, and just the fourth has state 1 and no gift.
Json Mails() {
    Json list = Json::array();
    const char* titles[] = {"维护补偿", "周末活动开启", "排行榜奖励", "欢迎来到乐园"};
    for (int i = 0; i < 4; ++i) {
        list.push_back({{"id", i + 1}, {"content", ""}, {"title", titles[i]}, {"created_at", 1718000000 - i * 86400},
                        {"user_id", 1}, {"state", i == 3 ? 1 : 0}, {"receive_state", i == 2 ? 1 : 0},
                        {"has_gift", i < 3 ? 1 : 0}});
    }
    return {{"list", list}};
}

// The opened mail and the claim-all panel are both filled from these gifts, so a change here
// alters both pictures.
Json Gifts() {
    return {{"diamond", 10}, {"coin", 100}, {"health", 5}, {"tiaozhanquan", 1},
            {"item", Json::array({{{"id", 1002}, {"number", 2}}})}};
}

}  // namespace

class HallFilledMenus : public HallFixture {
protected:
    HallFilledMenus() {
        engine::anim::RegisterComponents();
        // The raw pointer is taken before the move, because MailPicture receives the ownership and
        // the local pointer is empty afterwards. The tests use pictures_ to answer picture
        // downloads and must not delete it.
        auto pictures = std::make_unique<engine::FakeHttpTransport>();
        pictures_ = pictures.get();
        MailPicture::UseTransport(std::move(pictures));
    }
    // Every shot of this fixture must show the panels' cream, on at least the default 20 sampled
    // pixels.
    void Shot(const std::string& name) { shots_.Take(hw_.World(), name, {{kPanel}}); }
    // Needs the lobby scene to be open, since the component found is dereferenced at once.
    hallMgr& Hall() { return *hw_.World().FindComponent<hallMgr>(); }
    // Opens the hall, answers the two requests it waits for and lets 2.2 seconds pass, so the
    // loading cover is gone before a test taps anything. Call it first in each test.
    void Lobby() {
        OpenHall();
        Json levels = Json::array();
        for (int i = 0; i < 8; ++i) {
            // Eight levels, 3001 to 3008, run through the game ids 4 to 7 twice. The first three
            // have status 1, and of these the first two have scores, 120 and 121, so the list
            // mixes scored, unscored and status 0 rows. The tiaozhanquan value rises every three
            // rows: 1, 1, 1, 2, 2, 2, 3, 3.
            levels.push_back({{"level_id", 3001 + i}, {"game_id", 4 + i % 4}, {"status", i < 3 ? 1 : 0},
                              {"high_score", i < 2 ? 120 + i : 0}, {"tiaozhanquan", 1 + i / 3}});
        }
        Answer("/app/game/get_ranking_levels", Ok(levels));
        Answer("/app/user/index", DefaultUser().ToJson());
        hw_.Seconds(2.2f);
    }

    kesh::test::ScreenShots shots_;
    engine::FakeHttpTransport* pictures_ = nullptr;
};

TEST_F(HallFilledMenus, MailboxMailAndClaimAll) {
    Lobby();
    Answer("/app/email/list", Ok(Mails()));
    Hall().mailMenu->GetComponent<hall_mailMenu>()->openMailMenu();
    hw_.Frames(2);
    // The list is answered once before the menu opens and again after it, so the rows are in place
    // when the picture is taken.
    Answer("/app/email/list", Ok(Mails()));
    hw_.Seconds(0.6f);
    Shot("filled_mailbox");

    // front() needs a filled list, so this tap has to come after the replies above.
    ASSERT_TRUE(ui_.Tap(*Hall().mailMenu->GetComponent<hall_mailMenu>()->mailList.front()));
    hw_.Frames(2);
    Answer("/app/email/detail",
           Ok({{"id", 1}, {"email_id", 1}, {"receive_state", 0}, {"reward_contents", Gifts()}, {"title", "维护补偿"},
               {"image_url", "https://cdn.example.com/gift.png"},
               {"content", "亲爱的玩家：+服务器维护已完成，补偿已随邮件送达。\\n详情请看<a href=https://example.com/news>活动公告</a>。+运营团队"},
               {"has_gift", 1}}));
    // Stands in for the mail's image: 300 x 160 pixels of four bytes, each byte 200, encoded as a
    // real PNG so that the normal decoding path runs. Index 0 is the first request this transport
    // received.
    pictures_->Answer(0, 200, engine::Texture(300, 160, std::vector<uint8_t>(300 * 160 * 4, 200)).EncodePng());
    hw_.Seconds(0.6f);
    Shot("filled_mail_details");
    ASSERT_TRUE(ui_.Tap("Canvas/mailMenu/messageBG/messageTextBG/Button"));
    hw_.Seconds(0.6f);

    ASSERT_TRUE(ui_.Tap("Canvas/mailMenu/BG/onekeyGet_Btn"));
    hw_.Frames(2);
    Answer("/app/email/reward_list", Ok(Gifts()));
    hw_.Seconds(0.6f);
    Shot("filled_mail_claim_all");
    // The claim-all panel is closed and given time to go before the delete button of the mailbox
    // behind it is tapped.
    ASSERT_TRUE(ui_.Tap("Canvas/mailMenu/onekeyGetrewardMenu/BG/closeBtn"));
    hw_.Seconds(0.6f);
    ASSERT_TRUE(ui_.Tap("Canvas/mailMenu/BG/onekeyDelete_Btn"));
    hw_.Seconds(0.6f);
    Shot("filled_mail_delete_all");
}

TEST_F(HallFilledMenus, BagPages) {
    Lobby();
    // The items are answered before the menu opens. The two game items belong to different games,
    // 4 and 5, so the second page has something to show in more than one group.
    Answer("/app/game/get_my_items",
           Ok({{"system_items", Json::array({{{"item_number", 8}, {"item_key", "tiaozhanquan"}, {"item_name", ""}}})},
               {"game_items", Json::array({{{"item_id", 1002}, {"game_id", 4}, {"item_number", 3}},
                                           {{"item_id", 1007}, {"game_id", 5}, {"item_number", 2}}})}}));
    Hall().bagMenu->GetComponent<hall_bagMenu>()->openBagMenu();
    hw_.Seconds(0.6f);
    Shot("filled_bag_system");
    ASSERT_TRUE(ui_.Tap("Canvas/itemMenu/BG/SYSTEMItemBG/toGameItemBtn"));
    ASSERT_TRUE(ui_.Tap("Canvas/itemMenu/BG/GAMEItemBG/Scroll View/Viewport/Content/game_XXL/gameItems/item2"));
    hw_.Seconds(1.2f);
    Shot("filled_bag_props");
}

TEST_F(HallFilledMenus, UserCardAndRename) {
    Lobby();
    Hall().userMenu->GetComponent<hall_userMenu>()->openUserMenu();
    hw_.Seconds(0.6f);
    Shot("filled_user_card");
    ASSERT_TRUE(ui_.Tap("Canvas/userinfoMenu/BG/Avatar/InputField_nickname/editBtn"));
    hw_.Seconds(0.6f);
    Shot("filled_rename");
}

TEST_F(HallFilledMenus, RankingTabAndChallengeList) {
    Lobby();
    Json rows = Json::array();
    const char* names[] = {"小明", "<color=#ff0000>小红</color>", "阿强", "糖果达人", "Mia", "星星猎手", "路人甲",
                           "小鱼", "大熊", "橘子"};
    // The bound of 10 must match the number of names. Stars fall by two per row, from 30 to 12,
    // and go out as strings. The player's own entry below fits the table: rank 7 has 30 - 2 * 6 =
    // 18 stars. The second name carries a colour tag, so the picture shows how markup in a name is
    // drawn.
    for (int i = 0; i < 10; ++i) {
        rows.push_back({{"stars", std::to_string(30 - 2 * i)}, {"ser_id", "1"}, {"usr_name", names[i]},
                        {"position", i + 1}});
    }
    Answer("/app/game/ranking", Ok({{"list", rows}, {"my", {{"rank", 7}, {"usr_name", "我"}, {"stars", "18"}}},
                                    {"left_day", 3}}));
    ASSERT_TRUE(ui_.Tap("Canvas/hallFrame/bottom/rankBtn"));
    hw_.Seconds(0.6f);
    Shot("filled_rank_tab");
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/rankMenu/Scroll View/Viewport/Content/rankmenuBack/startchallageBtn"));
    hw_.Seconds(0.6f);
    Shot("filled_challenge_list");
    // The challenge list is closed first because the rules button sits on the ranking tab behind
    // it.
    ASSERT_TRUE(ui_.Tap("Canvas/ranklevelMenu/BG/Button_Close"));
    hw_.Seconds(0.6f);
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/rankMenu/Scroll View/Viewport/Content/rankmenuBack/gameruleBtn"));
    hw_.Seconds(0.6f);
    Shot("filled_rank_rules");
}
