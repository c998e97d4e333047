// Malformed requests: a code-0 refusal in HTTP 200 (never a 500, never HTML),
// and nothing changed.

#include "tests/server/ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace server::testing {
namespace {

// Sends broken, hostile or cut-off requests to a running test server and checks both the answer
// and the account behind it. Each test starts with a fresh login whose token goes with its
// requests. Where nothing may change, a snapshot of the account is taken before the bad requests
// and compared with one taken after them. Other tests check the limits of refusal: odd text that
// is valid gets stored, multipart and empty bodies work, and only a wrong path or method gives an
// HTTP error status.
class BadInputTest : public ServerTest {
protected:
    // The base set-up comes first because the login needs a running server.
    void SetUp() override {
        ServerTest::SetUp();
        token = Login("victim");
    }
    // Everything the account holds that a bad request could touch.
    json Snapshot() {
        // The braces build a JSON array of four parts, so one comparison covers them all. Of the
        // levels only the first is kept.
        return {Totals(token), Post("/app/user/index", {}, token)["data"]["levels"][0],
                Post("/app/game/get_my_items", {}, token)["data"],
                Post("/app/email/list", {{"cur_page", "1"}}, token)["data"]};
    }
    std::string token;
};

TEST_F(BadInputTest, BadFieldsAreRefusedWithAMessageAndChangeNothing) {
    // Far beyond any integer type, and also used below as an overlong order number, nickname and
    // real name.
    const std::string longText(4000, '9');
    // Several values start with a valid number, such as "1.0", "1 OR 1=1" and "1001)", so a parser
    // that stops at the first bad character would let them through. 99999999999 is all digits but
    // does not fit in 32 bits. The nicknames cover a cut-off UTF-8 sequence, where \xC3 needs a
    // second byte, and a control character.
    const std::vector<std::pair<std::string, httplib::Params>> cases = {
        {"/app/game/start", {}},
        {"/app/game/start", {{"game_id", "4"}}},
        {"/app/game/start", {{"game_id", "four"}, {"level_id", "1"}}},
        {"/app/game/start", {{"game_id", "4"}, {"level_id", "1.0"}}},
        {"/app/game/start", {{"game_id", "4"}, {"level_id", "1 OR 1=1"}}},
        {"/app/game/start", {{"game_id", "4"}, {"level_id", "99999999999"}}},
        {"/app/game/start", {{"game_id", "4"}, {"level_id", longText}}},
        {"/app/game/end", {{"game_id", "4"}, {"level_id", "1"}, {"status", "1"}, {"score", "x"}, {"stars", "3"}}},
        {"/app/game/end", {{"game_id", "4"}, {"level_id", "1"}, {"status", ""}, {"score", "1"}, {"stars", "3"}}},
        {"/app/game/get_rewards", {{"big_id", "1; DELETE FROM users"}}},
        {"/app/game/get_rewards", {{"big_id", "-1"}}},
        {"/app/game/get_coin", {{"diamond", "10'--"}}},
        {"/app/game/get_coin", {{"diamond", ""}}},
        {"/app/game/use_item", {{"game_id", "4"}, {"item_id", "1001)"}}},
        {"/app/game/exchange_item", {}},
        {"/app/email/detail", {{"id", "1 UNION SELECT * FROM tokens"}}},
        {"/app/email/get_reward", {{"id", ""}}},
        {"/app/email/list", {{"cur_page", "-3"}}},
        {"/app/order/check_order", {{"order_sn", longText}}},
        {"/app/user/set_name", {{"nickname", "bad\xC3"}}},
        {"/app/user/set_name", {{"nickname", "a\x01b"}}},
        {"/app/user/set_name", {{"nickname", longText}}},
        {"/app/user/check_id", {{"name", "张三"}, {"idcard", "' OR 1=1 --"}}},
        {"/app/user/check_id", {{"name", longText}, {"idcard", "11010519491231002X"}}},
        {"/app/game/revive", {{"game_id", "%"}}},
    };
    const json before = Snapshot();
    for (const auto& [path, fields] : cases) {
        // Only the first 40 characters of the first field are shown, which keeps the 4000-digit
        // text out of the failure message.
        SCOPED_TRACE(path + " " + (fields.empty() ? "" : fields.begin()->second.substr(0, 40)));
        const json reply = Post(path, fields, token);
        // The fallback of 99 makes a reply without a code fail instead of passing as a refusal.
        EXPECT_EQ(reply.value("code", 99), 0) << reply;
        EXPECT_FALSE(reply.value("msg", "").empty()) << reply;
    }
    // Compared once after all the cases, so a difference here does not tell which request caused
    // it.
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(BadInputTest, TextWithSqlIsStoredAsText) {
    const std::string name = "x'); DROP--";
    EXPECT_EQ(Post("/app/user/set_name", {{"nickname", name}}, token)["data"]["usr_name"], name);
    const std::string uniqueId = "\"; DELETE FROM users; --";
    // The first login with this id registers it. The second finds the same account, so the quote
    // and the semicolons were stored and looked up unchanged.
    const json login = Post("/app/app/common_login", {{"unique_id", uniqueId}, {"usr_name", name}, {"reg_type", "2"}});
    EXPECT_EQ(login["data"]["is_reg"], true);
    EXPECT_EQ(Post("/app/app/common_login", {{"unique_id", uniqueId}, {"reg_type", "2"}})["data"]["is_reg"], false);
    // The first account still answers with its own name, so neither the DELETE nor the DROP text
    // was run as SQL.
    EXPECT_EQ(Post("/app/user/index", {}, token)["data"]["usr_name"], name);
}

TEST_F(BadInputTest, BodiesThatAreTooLargeOrBrokenAreRefused) {
    const json before = Snapshot();
    struct Case {
        const char* what;
        std::string body;
        const char* type;
    };
    // The first body is just over 9000 bytes, past 8 KiB but well under 64 KiB, so the two size
    // limits are tried apart. The binary body gives its length of 5 because it begins with a zero
    // byte, where a plain C string would end. The multipart body never reaches its closing
    // boundary.
    const Case cases[] = {
        {"URL-encoded over 8 KiB", "game_id=4&level_id=" + std::string(9000, '1'), "application/x-www-form-urlencoded"},
        {"over 64 KiB", "game_id=4&level_id=1&x=" + std::string(70000, 'a'), "application/x-www-form-urlencoded"},
        {"cut off mid-field", "game_id=4&level_i", "application/x-www-form-urlencoded"},
        {"cut off mid-escape", "game_id=4&level_id=%3", "application/x-www-form-urlencoded"},
        {"JSON instead of a form", R"({"game_id":4,"level_id":1})", "application/json"},
        {"binary", std::string("\0\xff\xfe=\x01", 5), "application/octet-stream"},
        {"broken multipart", "--zz\r\nContent-Disposition: form-data; name=\"game_id\"\r\n\r\n4", "multipart/form-data; boundary=zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const httplib::Result result = RawPost("/app/game/start", c.body, c.type, token);
        // Even a body over the limit has to get a whole HTTP answer and not just a dropped
        // connection.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        const json reply = json::parse(result->body, nullptr, false);
        EXPECT_EQ(reply.value("code", 99), 0) << result->body;
        EXPECT_FALSE(reply.value("msg", "").empty());
    }
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(BadInputTest, MultipartAndEmptyBodiesWork) {
    httplib::Client client("127.0.0.1", Server().Port());
    // The strings are name, content, file name and content type; with the last two empty these are
    // plain form fields.
    const httplib::MultipartFormDataItems form = {{"game_id", "4", "", ""}, {"level_id", "1", "", ""}};
    const httplib::Result started = client.Post("/app/game/start", httplib::Headers{{"Auth", token}}, form);
    ASSERT_TRUE(started);
    EXPECT_EQ(json::parse(started->body)["code"], 1);
    const httplib::Result empty = RawPost("/app/game/check_product", "", "application/x-www-form-urlencoded", token);
    EXPECT_EQ(json::parse(empty->body)["code"], 1);
}

TEST_F(BadInputTest, AConnectionThatDropsMidBodyLeavesTheServerServing) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(Server().Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // The header promises 100 bytes but only the 13 of "game_id=4&lev" follow, so the server is
    // still waiting for 87 when the socket closes.
    const std::string partial = "POST /app/game/start HTTP/1.1\r\nHost: x\r\nAuth: " + token +
                                "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 100\r\n\r\n"
                                "game_id=4&lev";
    ASSERT_EQ(write(fd, partial.data(), partial.size()), static_cast<ssize_t>(partial.size()));
    close(fd);
    // This goes over a new connection, so an answer shows that the server still serves.
    EXPECT_EQ(Totals(token)["health"], 30);
}

TEST_F(BadInputTest, OnlyUnknownPathsAndWrongMethodsGetErrorStatuses) {
    const httplib::Result unknown = RawPost("/app/game/nothing", "", "application/x-www-form-urlencoded", token);
    EXPECT_EQ(unknown->status, 404);
    EXPECT_TRUE(json::parse(unknown->body, nullptr, false).is_object());
    // The path is valid for POST, so the GET fails on its method alone and gives 405, not 404.
    const httplib::Result wrongMethod = Get("/app/game/start");
    EXPECT_EQ(wrongMethod->status, 405);
    EXPECT_TRUE(json::parse(wrongMethod->body, nullptr, false).is_object());
}

}  // namespace
}  // namespace server::testing
