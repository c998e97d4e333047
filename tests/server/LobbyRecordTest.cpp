// The lobby record is printed straight to text: it must stay the JSON the
// client reads, keys in their order and names escaped.

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

using ordered = nlohmann::ordered_json;

// ordered_json iterates in the order the keys stood in the text, which a key-sorted json would
// lose.
std::vector<std::string> Keys(const ordered& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

TEST_F(ServerTest, TheLobbyRecordKeepsItsKeyOrderAndEscapesNames) {
    const std::string token = Login("printer");
    // A quote, a backslash, a slash and a multi-byte character: the first two break the JSON if
    // they are printed unescaped.
    const std::string name = "a\"b\\c/名";
    ASSERT_EQ(Post("/app/user/set_name", {{"nickname", name}}, token)["data"]["usr_name"], name);

    const httplib::Result result = RawPost("/app/user/index", "", "application/x-www-form-urlencoded", token);
    ASSERT_TRUE(result);
    // With exceptions off, malformed text gives a discarded value, so the next check fails and
    // prints the start of the body.
    const ordered reply = ordered::parse(result->body, nullptr, false);
    ASSERT_TRUE(reply.is_object()) << result->body.substr(0, 200);
    EXPECT_EQ(Keys(reply), (std::vector<std::string>{"code", "msg", "data"}));
    const ordered& data = reply["data"];
    // Compares the whole list, so adding, dropping or moving a key in the record means changing it
    // here too.
    EXPECT_EQ(Keys(data),
              (std::vector<std::string>{"health", "games", "levels", "big_level", "id", "usr_name", "uid", "usr_avatar",
                                        "wx_avatar", "usr_login_ip", "usr_wxopenid", "usr_sex", "usr_login_num",
                                        "usr_time", "usr_login_time", "diamond", "coin", "region", "roles_buy",
                                        "level_desc", "platform", "usr_rank", "is_bind_apple", "email_no_read"}));
    EXPECT_EQ(data["usr_name"], name);
    ASSERT_EQ(data["levels"].size(), Tables().Levels().size());
    const ordered& first = data["levels"][0];
    EXPECT_EQ(Keys(first), (std::vector<std::string>{"level_id", "total_level_id", "level_name", "game_id", "desc",
                                                     "status", "high_score", "user_id", "stars"}));
    // Level 1 is open and level 2 locked on a new account, which covers both status values in the
    // printed text.
    EXPECT_EQ(first["status"], 1);
    EXPECT_EQ(data["levels"][1]["status"], 0);
}

}  // namespace
}  // namespace server::testing
