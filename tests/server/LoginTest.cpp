// Accounts, tokens and the token check on every route that needs a login.

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

using LoginTest = ServerTest;

// Every route that needs "Auth", with fields that would otherwise be valid.
const std::vector<std::pair<std::string, httplib::Params>> kLoginRoutes = {
    {"/app/user/status", {}},
    {"/app/user/get_id_info", {}},
    {"/app/user/check_id", {{"name", "张三"}, {"idcard", "11010519491231002X"}}},
    {"/app/user/logout", {}},
    {"/app/user/index", {}},
    {"/app/game/check_product", {}},
    {"/app/user/new_health", {}},
    {"/app/user/set_name", {{"nickname", "新名字"}}},
    {"/app/game/get_ranking_levels", {}},
    {"/app/game/start", {{"game_id", "4"}, {"level_id", "1"}}},
    {"/app/game/end", {{"game_id", "4"}, {"level_id", "1"}, {"status", "0"}, {"score", "0"}, {"stars", "0"}}},
    {"/app/game/get_rewards", {{"big_id", "1"}}},
    {"/app/game/get_revice_number", {{"game_id", "4"}}},
    {"/app/game/revive", {{"game_id", "4"}}},
    {"/app/game/goods", {{"platform", "6"}, {"bundle_id", "x"}}},
    {"/app/game/get_health", {{"diamond", "10"}}},
    {"/app/game/get_coin", {{"diamond", "10"}}},
    {"/app/game/get_coupon", {{"diamond", "20"}}},
    {"/app/order/submit", {{"goods_id", "1"}}},
    {"/app/order/check_order", {{"order_sn", "P1"}}},
    {"/app/pay/apple_verify", {{"p", "x"}, {"sn", "P1"}}},
    {"/app/game/get_items", {{"game_id", "4"}}},
    {"/app/game/get_my_items", {}},
    {"/app/game/use_item", {{"game_id", "4"}, {"item_id", "1001"}}},
    {"/app/game/exchange_item", {{"item_id", "1001"}}},
    {"/app/user/get_signed", {}},
    {"/app/user/sign_in", {}},
    {"/app/app/get_share_contents", {}},
    {"/app/game/share_success", {}},
    {"/app/email/list", {{"cur_page", "1"}}},
    {"/app/email/detail", {{"id", "1"}}},
    {"/app/email/get_reward", {{"id", "1"}}},
    {"/app/email/reward_list", {}},
    {"/app/email/get_all_rewards", {}},
    {"/app/email/remove_all", {}},
    {"/app/game/ranking", {}},
};

TEST_F(LoginTest, FirstLoginCreatesTheAccountWithStartingBalances) {
    // The login reply carries the starting balances itself, and the new token is then used to
    // check that the lobby and the coupon count agree with it.
    const json first = Post("/app/app/common_login",
                            {{"platform", "6"}, {"unique_id", "union-1"}, {"usr_name", "小红"}, {"reg_type", "1"}});
    EXPECT_OK(first);
    const json& data = first["data"];
    EXPECT_EQ(data["is_reg"], true);
    EXPECT_EQ(data["auth"].get<std::string>().size(), 32u);
    // Ids are text in the login reply, while the lobby record below gives the same id as the
    // number 1. The uid is 1000000 plus the id.
    EXPECT_EQ(data["id"], "1");
    EXPECT_EQ(data["user_id"], "1");
    EXPECT_EQ(data["uid"], "1000001");
    EXPECT_EQ(data["health"], 30);
    EXPECT_EQ(data["coin"], 1000);
    EXPECT_EQ(data["diamond"], 100);

    const std::string token = data["auth"];
    const json index = Post("/app/user/index", {}, token);
    EXPECT_EQ(index["data"]["usr_name"], "小红");
    EXPECT_EQ(index["data"]["uid"], "1000001");
    EXPECT_EQ(index["data"]["id"], 1);
    EXPECT_EQ(Coupons(token), 5);

    // The same key logs into the same account, with a new token, and the
    // nickname given later does not rename it.
    const json again = Post("/app/app/common_login",
                            {{"platform", "6"}, {"unique_id", "union-1"}, {"usr_name", "别名"}, {"reg_type", "1"}});
    EXPECT_EQ(again["data"]["is_reg"], false);
    EXPECT_EQ(again["data"]["uid"], "1000001");
    // Each login issues its own token and leaves earlier ones working.
    EXPECT_NE(again["data"]["auth"], data["auth"]);
    EXPECT_EQ(Post("/app/user/index", {}, again["data"]["auth"])["data"]["usr_name"], "小红");
    EXPECT_OK(Post("/app/user/status", {}, token));  // older tokens stay valid

    // Another reg_type is another account; an empty name gets a default.
    const json apple = Post("/app/app/common_login",
                            {{"platform", "6"}, {"unique_id", "union-1"}, {"usr_name", ""}, {"reg_type", "2"}});
    EXPECT_EQ(apple["data"]["is_reg"], true);
    EXPECT_EQ(apple["data"]["uid"], "1000002");
    // The default name is 玩家 followed by the uid, here 1000002 for the second account.
    EXPECT_EQ(Post("/app/user/index", {}, apple["data"]["auth"])["data"]["usr_name"], "玩家1000002");
}

TEST_F(LoginTest, BadLoginFieldsAreRefused) {
    // In order: an empty key, no key, an unknown reg_type, one that is not a number, none at all,
    // a key of 200 characters, and a key that ends in the middle of a UTF-8 character, since \xC3
    // needs another byte after it.
    const std::vector<httplib::Params> cases = {
        {{"unique_id", ""}, {"reg_type", "1"}},
        {{"reg_type", "1"}},
        {{"unique_id", "x"}, {"reg_type", "3"}},
        {{"unique_id", "x"}, {"reg_type", "one"}},
        {{"unique_id", "x"}},
        {{"unique_id", std::string(200, 'a')}, {"reg_type", "1"}},
        {{"unique_id", "a\xC3"}, {"reg_type", "1"}},
    };
    // Every bad field gets the same message, so the reply does not tell which one was wrong.
    for (const httplib::Params& fields : cases) {
        EXPECT_REFUSED(Post("/app/app/common_login", fields), "登录失败,参数错误");
    }
}

TEST_F(LoginTest, EveryLoginRouteRefusesMissingUnknownAndRevokedTokens) {
    const std::string token = Login("doomed");
    // Logout deletes the account, which turns a token that worked a moment ago into the revoked
    // case.
    EXPECT_OK(Post("/app/user/logout", {}, token));
    for (const auto& [path, fields] : kLoginRoutes) {
        // The token is checked before the fields and before any state is touched, so one loop fits
        // all routes. A new route that needs a login belongs in kLoginRoutes to be covered here.
        for (const std::string& bad : {std::string(), std::string("not-a-token"), token}) {
            SCOPED_TRACE(path + " with \"" + bad + "\"");
            const json reply = Post(path, fields, bad);
            // The default of 99 makes a reply without a code fail instead of passing as a refusal.
            EXPECT_EQ(reply.value("code", 99), -1);
            EXPECT_FALSE(reply.value("msg", "").empty());
        }
    }
}

TEST_F(LoginTest, TheTokenCheckWritesNothing) {
    const std::string token = Login("checker");
    const json before = Post("/app/user/index", {}, token)["data"];
    // SQLite in WAL mode normally appends the pages of each commit to the "-wal" file beside the
    // database, so an unchanged size is taken to mean that nothing was written.
    const auto walBytes = std::filesystem::file_size(DbPath().string() + "-wal");
    // Moving the clock an hour makes a rewritten login time differ from the one read before.
    Advance(3600);
    for (int i = 0; i < 3; ++i) EXPECT_OK(Post("/app/user/status", {}, token));
    const json after = Post("/app/user/index", {}, token)["data"];
    EXPECT_EQ(after["usr_login_num"], before["usr_login_num"]);
    EXPECT_EQ(after["usr_login_time"], before["usr_login_time"]);
    EXPECT_EQ(std::filesystem::file_size(DbPath().string() + "-wal"), walBytes);  // no commit at all
    // A real login does raise the count, by exactly one, which shows that the equal values above
    // were not just a counter standing still.
    Login("checker");
    EXPECT_EQ(Post("/app/user/index", {}, token)["data"]["usr_login_num"], before["usr_login_num"].get<int>() + 1);
}

TEST_F(LoginTest, RoutesWithoutLoginIgnoreAStaleToken) {
    // A token that matches no account would be refused on a login route; these two must work for a
    // client that still sends an old one.
    EXPECT_OK(Post("/app/app/upgrade", {{"app_version", "1.0.0"}, {"client", "6"}}, "stale"));
    EXPECT_OK(Post("/app/app/common_login", {{"unique_id", "x"}, {"reg_type", "1"}}, "stale"));
}

TEST_F(LoginTest, DeletionRemovesTheAccountAndALaterLoginStartsAfresh) {
    const std::string token = Login("leaver");
    // Starting a level spends health, so the full 30 after the next login can only come from a new
    // account.
    EXPECT_OK(Post("/app/game/start", {{"game_id", "4"}, {"level_id", "1"}}, token));
    EXPECT_OK(Post("/app/user/logout", {}, token));
    const json again = Post("/app/app/common_login", {{"unique_id", "leaver"}, {"reg_type", "1"}});
    EXPECT_EQ(again["data"]["is_reg"], true);
    EXPECT_EQ(again["data"]["health"], 30);
    const json index = Post("/app/user/index", {}, again["data"]["auth"]);
    EXPECT_EQ(index["data"]["levels"][1]["status"], 0);
}

TEST_F(LoginTest, UpgradeComparesDottedVersionsPerChannel) {
    // With no latest version configured, no client is told to update.
    EXPECT_EQ(Post("/app/app/upgrade", {{"app_version", "1.0.0"}, {"client", "6"}})["data"]["updated"], false);
    ServerSettings settings;
    // The key is the client number from the request, so only channel 6 has a newer version.
    settings.latestVersion[6] = {"1.2.0", "http://example.invalid/app.apk"};
    Restart(settings);
    struct Case {
        const char* version;
        const char* client;
        bool updated;
    };
    // Parts compare as numbers and missing parts count as 0: 1.10 is newer than 1.2.0 because 10 >
    // 2, though plain text order says otherwise, and 1.2 equals 1.2.0. Client 5 has no entry, so
    // even 0.9 is current there. An empty version is older than any release.
    const Case cases[] = {{"1.1.9", "6", true}, {"1.10", "6", false}, {"1.2", "6", false},
                          {"1.2.0", "6", false}, {"0.9", "5", false}, {"", "6", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const json data = Post("/app/app/upgrade", {{"app_version", c.version}, {"client", c.client}})["data"];
        EXPECT_EQ(data["updated"], c.updated);
        // The download address is sent only along with an update; otherwise the field is present
        // but empty.
        EXPECT_EQ(data["apk_url"], c.updated ? "http://example.invalid/app.apk" : "");
    }
}

TEST_F(LoginTest, RealNameFormIsMetOnceThenAccepted) {
    const std::string token = Login("adult");
    EXPECT_REFUSED(Post("/app/user/get_id_info", {}, token), "请先完成实名认证");
    // The number is valid here, so the refusal comes from the name, which has a single character.
    EXPECT_REFUSED(Post("/app/user/check_id", {{"name", "张"}, {"idcard", "11010519491231002X"}}, token), "姓名格式错误");
    // Only the last character differs from the valid number. The weighted sum of the first 17
    // digits is 167, and 167 mod 11 is 2, which calls for the check character X, not 1.
    EXPECT_REFUSED(Post("/app/user/check_id", {{"name", "张三"}, {"idcard", "110105194912310021"}}, token),
                   "身份证号码格式错误");
    // The refused forms must leave nothing behind that counts as verified.
    EXPECT_REFUSED(Post("/app/user/get_id_info", {}, token), "请先完成实名认证");
    EXPECT_OK(Post("/app/user/check_id", {{"name", "张三"}, {"idcard", "11010519491231002X"}}, token));
    // Sending the same form again succeeds too, so a client may retry it.
    EXPECT_OK(Post("/app/user/check_id", {{"name", "张三"}, {"idcard", "11010519491231002X"}}, token));
    EXPECT_OK(Post("/app/user/get_id_info", {}, token));

    ServerSettings settings;
    settings.requireRealName = false;
    Restart(settings);
    // A different, new account has never sent the form, so passing here is due to the setting and
    // not to the record saved above.
    EXPECT_OK(Post("/app/user/get_id_info", {}, Login("someone-else")));
}

TEST_F(LoginTest, RenameChecksLengthAndAvatar) {
    const std::string token = Login("renamer");
    struct Case {
        httplib::Params fields;
        const char* refusal;  // nullptr: accepted
    };
    // The name is trimmed, then must have 2 to 14 characters, counted as characters and not bytes:
    // 15 Chinese characters are too many, while 14 with a space at each end pass. The SQL-like
    // text is refused for its 23 characters alone; the shorter a'-- is kept as it stands. Avatar
    // parts must come as a full set with values in range.
    const Case cases[] = {
        {{{"nickname", "  "}}, "文字数量过少"},
        {{{"nickname", "a"}}, "文字数量过少"},
        {{{"nickname", "一二三四五六七八九十一二三四五"}}, "文字数量过多"},
        {{{"nickname", "ok"}, {"face", "4"}, {"kit", "1"}, {"hair", "1"}, {"body", "1"}}, "参数错误"},
        {{{"nickname", "ok"}, {"face", "1"}}, "参数错误"},
        {{{"nickname", "'; DROP TABLE users; --"}}, "文字数量过多"},
        {{{"nickname", "a'--"}}, nullptr},
        {{{"nickname", " 一二三四五六七八九十一二三四 "}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.begin()->second);
        const json reply = Post("/app/user/set_name", c.fields, token);
        if (c.refusal) {
            EXPECT_REFUSED(reply, c.refusal);
        } else {
            EXPECT_OK(reply);
            // Params is sorted by key, so begin() is the nickname only if no avatar field is sent,
            // as in both accepted rows. An accepted row with a face or body would have to look the
            // nickname up by key.
            EXPECT_EQ(reply["data"]["usr_name"], std::string(TrimText(c.fields.begin()->second)));
        }
    }
    const json withAvatar = Post("/app/user/set_name",
                                 {{"nickname", "画家"}, {"face", "2"}, {"body", "3"}, {"kit", "17"}, {"hair", "14"}},
                                 token);
    // The stored avatar is face:kit:hair:body, which is not the order the fields are sent in.
    EXPECT_EQ(withAvatar["data"]["usr_avatar"], "2:17:14:3");
    const json index = Post("/app/user/index", {}, token)["data"];
    EXPECT_EQ(index["usr_name"], "画家");
    EXPECT_EQ(index["usr_avatar"], "2:17:14:3");
}

}  // namespace
}  // namespace server::testing
