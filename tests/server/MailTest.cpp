// Mail paging, reading, gifts claimed one by one or all at once, clearing.

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

// Tests log in as "reader" first, which creates the account and its welcome mail; SeedMails then
// adds to the same account through its unique_id. Page reads one page of the list as the client
// sees it.
class MailTest : public ServerTest {
protected:
    // The welcome mail plus `count` seeded mails, mail i sent at base + i.
    void SeedMails(int count, json gift) {
        json mails = json::array();
        for (int i = 0; i < count; ++i) {
            // Each mail starts as a copy of the gift fields; an empty object makes a mail without
            // a gift.
            json mail = gift;
            mail["title"] = "邮件" + std::to_string(i);
            // Times lie in the past and rise with i, so seeded mails sort below the welcome mail,
            // the highest number first.
            mail["created_at"] = Now() - 10000 + i;
            mails.push_back(mail);
        }
        Server().Seed({{"users", {{{"unique_id", "reader"}, {"mails", mails}}}}});
    }
    json Page(int page) { return Post("/app/email/list", {{"cur_page", std::to_string(page)}}, token)["data"]["list"]; }

    std::string token;
};

TEST_F(MailTest, PagesHoldThirtyMailsNewestFirst) {
    token = Login("reader");
    // 64 seeded mails plus the welcome mail make 65: pages of 30, 30 and 5. Page 1 holds the
    // welcome mail and 63 to 35, page 2 starts at 34, and page 3 ends at 0.
    SeedMails(64, json::object());
    const json first = Page(1);
    ASSERT_EQ(first.size(), 30u);
    EXPECT_EQ(first[0]["title"], "欢迎来到Plumora");  // sent last, at account creation
    EXPECT_EQ(first[1]["title"], "邮件63");
    EXPECT_EQ(Page(2).size(), 30u);
    EXPECT_EQ(Page(2)[0]["title"], "邮件34");
    const json last = Page(3);
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[4]["title"], "邮件0");
    EXPECT_EQ(Page(4), json::array());
    // The offset for this page, about 30 times 2147483647, does not fit in 32 bits, yet the answer
    // must be an empty page.
    EXPECT_EQ(Page(2147483647), json::array());
    EXPECT_REFUSED(Post("/app/email/list", {{"cur_page", "0"}}, token), "参数错误");
    EXPECT_EQ(last[4]["has_gift"], 0);
    EXPECT_EQ(first[0]["has_gift"], 1);
}

TEST_F(MailTest, ReadingMarksTheMailAndOthersCannotSeeIt) {
    token = Login("reader");
    const json welcome = Page(1)[0];
    EXPECT_EQ(welcome["state"], 0);
    EXPECT_EQ(Post("/app/user/index", {}, token)["data"]["email_no_read"], 1);

    // Moves the clock away from the time of creation, so read_time has to be the moment the mail
    // was opened.
    Advance(5);
    const json detail = Post("/app/email/detail", {{"id", std::to_string(welcome["id"].get<int>())}}, token)["data"];
    EXPECT_EQ(detail["email_id"], welcome["id"]);
    EXPECT_EQ(detail["state"], 1);
    EXPECT_EQ(detail["read_time"], Now());
    EXPECT_EQ(detail["has_gift"], 1);
    EXPECT_EQ(detail["image_url"], "");
    EXPECT_EQ(detail["reward_contents"]["diamond"], 50);
    EXPECT_EQ(detail["reward_contents"]["item"].size(), 5u);
    EXPECT_EQ(detail["reward_contents"]["item"][0], (json{{"id", 1001}, {"number", 1}}));
    // Reading alone clears the unread count, even though the gift is still unclaimed.
    EXPECT_EQ(Post("/app/user/index", {}, token)["data"]["email_no_read"], 0);

    const std::string stranger = Login("stranger");
    const std::string id = std::to_string(welcome["id"].get<int>());
    // Another player's mail gets the same answer as one that does not exist.
    EXPECT_REFUSED(Post("/app/email/detail", {{"id", id}}, stranger), "邮件不存在");
    EXPECT_REFUSED(Post("/app/email/get_reward", {{"id", id}}, stranger), "邮件不存在");
}

TEST_F(MailTest, AGiftIsClaimedOnce) {
    token = Login("reader");
    SeedMails(1, json::object());  // no gift, older than the welcome mail
    const json list = Page(1);
    const std::string welcome = std::to_string(list[0]["id"].get<int>());
    const std::string plain = std::to_string(list[1]["id"].get<int>());

    EXPECT_REFUSED(Post("/app/email/get_reward", {{"id", plain}}, token), "该邮件没有附件");
    EXPECT_OK(Post("/app/email/get_reward", {{"id", welcome}}, token));
    // 100 at the start plus 50 from the mail; the refused second claim below must leave it there.
    EXPECT_EQ(Totals(token)["diamond"], 150);
    EXPECT_EQ(PropCount(token, 1003), 1);
    EXPECT_REFUSED(Post("/app/email/get_reward", {{"id", welcome}}, token), "附件已领取");
    EXPECT_EQ(Totals(token)["diamond"], 150);
    EXPECT_EQ(Page(1)[0]["receive_state"], 1);
}

TEST_F(MailTest, ClaimAllSumsAndPaysEveryUnclaimedGift) {
    token = Login("reader");
    // Together with the welcome mail, item 1001 comes to 1 + 3 × 2 = 7 and item 1009 to 3 × 1 = 3.
    // The sum merges equal items and lists them by id.
    SeedMails(3, {{"coin", 10}, {"health", 2}, {"tiaozhanquan", 1}, {"items", {{"1001", 2}, {"1009", 1}}}});
    // Listing the sum pays nothing; the claim below still finds every gift.
    const json sum = Post("/app/email/reward_list", {}, token)["data"];
    EXPECT_EQ(sum["diamond"], 50);
    EXPECT_EQ(sum["coin"], 30);
    EXPECT_EQ(sum["health"], 6);
    EXPECT_EQ(sum["tiaozhanquan"], 3);
    EXPECT_EQ(sum["item"], (json::parse(R"([{"id":1001,"number":7},{"id":1002,"number":1},{"id":1003,"number":1},
                                            {"id":1004,"number":1},{"id":1005,"number":1},{"id":1009,"number":3}])")));

    EXPECT_OK(Post("/app/email/get_all_rewards", {}, token));
    const json totals = Totals(token);
    EXPECT_EQ(totals["diamond"], 150);
    EXPECT_EQ(totals["coin"], 1030);
    // 30 + 6: gifts may lift health above the starting amount.
    EXPECT_EQ(totals["health"], 36);
    EXPECT_EQ(Coupons(token), 8);
    EXPECT_EQ(PropCount(token, 1001), 7);
    EXPECT_EQ(PropCount(token, 1009), 3);

    const json empty = Post("/app/email/reward_list", {}, token);
    // An empty sum is a normal reply, whereas claiming with nothing left is refused.
    EXPECT_OK(empty);
    EXPECT_EQ(empty["data"]["item"], json::array());
    EXPECT_REFUSED(Post("/app/email/get_all_rewards", {}, token), "没有可领取的附件");
    EXPECT_EQ(Totals(token), totals);
}

TEST_F(MailTest, HugeGiftsAddUpToTheLargestBalanceInsteadOfWrapping) {
    token = Login("reader");
    // Three times 1000000000 is above 2147483647, the largest signed 32-bit value, so the sum must
    // stop there. Paying it onto the 1000 coins already held must stop there as well.
    SeedMails(3, {{"coin", 1000000000}, {"items", {{"1001", 1000000000}}}});
    EXPECT_EQ(Post("/app/email/reward_list", {}, token)["data"]["coin"], 2147483647);
    EXPECT_OK(Post("/app/email/get_all_rewards", {}, token));
    EXPECT_EQ(Totals(token)["coin"], 2147483647);
    EXPECT_EQ(PropCount(token, 1001), 2147483647);
}

TEST_F(MailTest, RemoveAllKeepsMailWithAnUnclaimedGift) {
    token = Login("reader");
    SeedMails(2, json::object());
    // A second seed adds to the mailbox instead of replacing it. Of four mails, the two without
    // gifts go, while the welcome mail and the 5 diamonds stay until they are claimed.
    SeedMails(1, {{"diamond", 5}});
    EXPECT_OK(Post("/app/email/remove_all", {}, token));
    const json left = Page(1);
    ASSERT_EQ(left.size(), 2u);
    for (const json& mail : left) EXPECT_EQ(mail["has_gift"], 1);
    EXPECT_OK(Post("/app/email/get_all_rewards", {}, token));
    EXPECT_OK(Post("/app/email/remove_all", {}, token));
    EXPECT_EQ(Page(1), json::array());
    // Clearing an empty mailbox still succeeds.
    EXPECT_OK(Post("/app/email/remove_all", {}, token));
}

TEST_F(MailTest, SeededPicturesOnThisServerGetItsAddress) {
    token = Login("reader");
    // This mail has no created_at, and the test relies on it being listed ahead of the welcome
    // mail.
    Server().Seed({{"users", {{{"unique_id", "reader"}, {"mails", {{{"title", "图"}, {"image_url", "/static/a.png"}}}}}}}});
    const json detail = Post("/app/email/detail", {{"id", std::to_string(Page(1)[0]["id"].get<int>())}}, token);
    // A path that starts at /static/ is sent out with the server's own host and port in front, so
    // the client gets a full address.
    EXPECT_EQ(detail["data"]["image_url"], "http://127.0.0.1:" + std::to_string(Server().Port()) + "/static/a.png");
}

}  // namespace
}  // namespace server::testing
