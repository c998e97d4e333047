// The WeChat web API stand-in and the brick-breaker level service.

#include "server/BrickLevels.h"
#include "server/SecureRandom.h"
#include "tests/server/ServerFixture.h"

#include <fstream>

namespace server::testing {
namespace {

// Adds a GET helper for the WeChat-style routes, which answer with bare JSON and report their
// errors in the body under status 200.
class OutsideServicesTest : public ServerTest {
protected:
    json GetJson(const std::string& path) {
        const httplib::Result result = Get(path);
        // A failed connection gives a null json, so the caller's comparisons fail.
        if (!result) return json();
        EXPECT_EQ(result->status, 200);
        // The reply has to begin with the object itself, with nothing in front of the brace.
        EXPECT_EQ(result->body.front(), '{');
        return json::parse(result->body, nullptr, false);
    }
};

TEST_F(OutsideServicesTest, ACodeBecomesAStableIdentityThatLogsIn) {
    const json token = GetJson("/sns/oauth2/access_token?appid=a&secret=s&code=alice&grant_type=authorization_code");
    // Success is marked by errcode being absent, not by a zero in it.
    EXPECT_FALSE(token.contains("errcode"));
    EXPECT_FALSE(token.contains("errmsg"));
    EXPECT_EQ(token["openid"], "o_test_alice");
    EXPECT_EQ(token["unionid"], "u_test_alice");
    EXPECT_EQ(token["expires_in"], 7200);
    const json again = GetJson("/sns/oauth2/access_token?appid=a&secret=s&code=alice&grant_type=authorization_code");
    // The identity is derived from the code, so the same code gives the same unionid, while the
    // access token is new each time.
    EXPECT_EQ(again["unionid"], token["unionid"]);
    EXPECT_NE(again["access_token"], token["access_token"]);

    const std::string access = token["access_token"];
    const json user = GetJson("/sns/userinfo?access_token=" + access + "&openid=o_test_alice");
    EXPECT_EQ(user["nickname"], "测试alice");
    EXPECT_EQ(user["unionid"], "u_test_alice");

    // Walks the client's whole path: code to token, token to user info, then unionid and nickname
    // into the game's own login.
    const json login = Post("/app/app/common_login",
                            {{"unique_id", user["unionid"]}, {"usr_name", user["nickname"]}, {"reg_type", "1"}});
    EXPECT_EQ(Post("/app/user/index", {}, login["data"]["auth"])["data"]["usr_name"], "测试alice");

    const json refreshed = GetJson("/sns/oauth2/refresh_token?appid=a&grant_type=refresh_token&refresh_token=" +
                                   token["refresh_token"].get<std::string>());
    EXPECT_EQ(refreshed["unionid"], "u_test_alice");
    // The refreshed access token must lead to the same user as the first one.
    EXPECT_EQ(GetJson("/sns/userinfo?access_token=" + refreshed["access_token"].get<std::string>() +
                      "&openid=o_test_alice")["nickname"], "测试alice");
}

TEST_F(OutsideServicesTest, WeChatErrors) {
    // An empty code, a wrong grant_type and a code with a quote in it (%27) all give 40029; an
    // unknown refresh token gives 40030 and an unknown access token 40001.
    const std::pair<std::string, int> cases[] = {
        {"/sns/oauth2/access_token?appid=a&secret=s&code=&grant_type=authorization_code", 40029},
        {"/sns/oauth2/access_token?appid=a&secret=s&code=x&grant_type=password", 40029},
        {"/sns/oauth2/access_token?appid=a&secret=s&code=a%27b&grant_type=authorization_code", 40029},
        {"/sns/oauth2/refresh_token?appid=a&grant_type=refresh_token&refresh_token=nope", 40030},
        {"/sns/userinfo?access_token=nope&openid=o_test_x", 40001},
    };
    for (const auto& [path, code] : cases) {
        SCOPED_TRACE(path);
        const json reply = GetJson(path);
        EXPECT_EQ(reply["errcode"], code);
        EXPECT_FALSE(reply["errmsg"].get<std::string>().empty());
    }

    // Without these settings any appid and secret were accepted, such as "a" and "s" above. Once
    // set, both must match: a wrong secret gives 40125 and a wrong appid 40013.
    ServerSettings settings;
    settings.wechatAppId = "wx-app";
    settings.wechatSecret = "wx-secret";
    Restart(settings);
    EXPECT_EQ(GetJson("/sns/oauth2/access_token?appid=wx-app&secret=bad&code=x&grant_type=authorization_code")["errcode"],
              40125);
    EXPECT_EQ(GetJson("/sns/oauth2/access_token?appid=other&secret=wx-secret&code=x&grant_type=authorization_code")["errcode"],
              40013);
    EXPECT_EQ(GetJson("/sns/oauth2/access_token?appid=wx-app&secret=wx-secret&code=x&grant_type=authorization_code")["unionid"],
              "u_test_x");
}

// This service replies with state, msg and data instead of code, and an unknown token does not
// matter to it.
TEST_F(OutsideServicesTest, BrickLevelServiceAnswersWithoutACode) {
    for (const char* id : {"abc", "", "999999"}) {
        SCOPED_TRACE(id);
        const json reply = Post("/api/get_level", {{"id", id}}, "any");
        EXPECT_FALSE(reply.contains("code"));
        EXPECT_EQ(reply["state"], 0);
        EXPECT_EQ(reply["data"], "");
        EXPECT_FALSE(reply["msg"].get<std::string>().empty());
    }
}

// Needs no server: BrickLevels reads its table from DZK/Data/dzk_level.json below the folder it is
// given. The random folder name keeps parallel runs apart.
TEST(BrickLevels, AnswersALevelOfThePackagedTableAsCompactText) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kesh-brick-" + RandomHex(6));
    std::filesystem::create_directories(dir / "DZK" / "Data");
    std::ofstream(dir / "DZK" / "Data" / "dzk_level.json")
        << R"({"3": {"BallSpeed": 850, "Map": [[{"hp": 10}]]}, "x": {}})";
    BrickLevels levels(dir);
    // The id is trimmed before the lookup, so " 3 " finds the key "3".
    const nlohmann::ordered_json found = levels.Reply(std::string(" 3 "));
    EXPECT_EQ(found["state"], 1);
    EXPECT_EQ(found["msg"], "");
    // data is a string that holds JSON, so it is parsed a second time here. The table text has
    // spaces after its colons and commas, and the reply must have none.
    EXPECT_EQ(json::parse(found["data"].get<std::string>()), json::parse(R"({"BallSpeed":850,"Map":[[{"hp":10}]]})"));
    EXPECT_EQ(found["data"].get<std::string>().find(' '), std::string::npos);
    EXPECT_EQ(levels.Reply(std::string("4"))["msg"], "关卡不存在");
    // A missing id is a bad request, unlike "4", which is well formed but not in the table.
    EXPECT_EQ(levels.Reply(std::nullopt)["msg"], "参数错误");
    std::filesystem::remove_all(dir);
}

TEST_F(OutsideServicesTest, MailPicturesAreServedByPlainNameOnly) {
    // The folder is set before Restart so that the new server instance picks it up.
    staticDir_ = std::filesystem::temp_directory_path() / ("kesh-static-" + RandomHex(6));
    std::filesystem::create_directories(staticDir_ / "sub");
    // Binary mode keeps the bytes as written, so the body can be compared exactly.
    std::ofstream(staticDir_ / "gift.png", std::ios::binary) << "\x89PNG fake";
    std::ofstream(staticDir_ / "notes.txt") << "text";
    std::ofstream(staticDir_ / "sub" / "inner.png") << "x";
    std::ofstream(staticDir_ / ".hidden.png") << "x";
    Restart();
    const httplib::Result picture = Get("/static/gift.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(picture->body, "\x89PNG fake");
    // Only a picture directly in the folder is served. Another file type, a subfolder with a plain
    // or encoded slash, a path that climbs out, a dot file and a missing file all get 404.
    for (const char* path : {"/static/notes.txt", "/static/sub/inner.png", "/static/sub%2Finner.png",
                             "/static/..%2F..%2Fetc%2Fpasswd", "/static/.hidden.png", "/static/missing.png"}) {
        SCOPED_TRACE(path);
        const httplib::Result refused = Get(path);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 404);
    }
    std::filesystem::remove_all(staticDir_);
}

}  // namespace
}  // namespace server::testing
