// The WeChat web API stand-in and the brick-breaker level service.

#include "tests/server/ServerFixture.h"

namespace server::testing {
namespace {

class OutsideServicesTest : public ServerTest {
protected:
    json GetJson(const std::string& path) {
        const httplib::Result result = Get(path);
        if (!result) return json();
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body.front(), '{');
        return json::parse(result->body, nullptr, false);
    }
};

TEST_F(OutsideServicesTest, ACodeBecomesAStableIdentityThatLogsIn) {
    const json token = GetJson("/sns/oauth2/access_token?appid=a&secret=s&code=alice&grant_type=authorization_code");
    EXPECT_FALSE(token.contains("errcode"));
    EXPECT_FALSE(token.contains("errmsg"));
    EXPECT_EQ(token["openid"], "o_test_alice");
    EXPECT_EQ(token["unionid"], "u_test_alice");
    EXPECT_EQ(token["expires_in"], 7200);
    const json again = GetJson("/sns/oauth2/access_token?appid=a&secret=s&code=alice&grant_type=authorization_code");
    EXPECT_EQ(again["unionid"], token["unionid"]);
    EXPECT_NE(again["access_token"], token["access_token"]);

    const std::string access = token["access_token"];
    const json user = GetJson("/sns/userinfo?access_token=" + access + "&openid=o_test_alice");
    EXPECT_EQ(user["nickname"], "测试alice");
    EXPECT_EQ(user["unionid"], "u_test_alice");

    const json login = Post("/app/app/common_login",
                            {{"unique_id", user["unionid"]}, {"usr_name", user["nickname"]}, {"reg_type", "1"}});
    EXPECT_EQ(Post("/app/user/index", {}, login["data"]["auth"])["data"]["usr_name"], "测试alice");

    const json refreshed = GetJson("/sns/oauth2/refresh_token?appid=a&grant_type=refresh_token&refresh_token=" +
                                   token["refresh_token"].get<std::string>());
    EXPECT_EQ(refreshed["unionid"], "u_test_alice");
    EXPECT_EQ(GetJson("/sns/userinfo?access_token=" + refreshed["access_token"].get<std::string>() +
                      "&openid=o_test_alice")["nickname"], "测试alice");
}

TEST_F(OutsideServicesTest, WeChatErrors) {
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

TEST_F(OutsideServicesTest, BrickLevelServiceAnswersWithoutACode) {
    for (const char* id : {"abc", "", "999999"}) {
        SCOPED_TRACE(id);
        const json reply = Post("/api/get_level", {{"id", id}}, "any");
        EXPECT_FALSE(reply.contains("code"));
        EXPECT_NE(reply["state"], 1);
        EXPECT_EQ(reply["data"], "");
    }
    const Level* brick = nullptr;
    for (const Level& level : Tables().Levels()) {
        if (level.gameType == 5) {
            brick = &level;
            break;
        }
    }
    ASSERT_NE(brick, nullptr);
    const json reply = Post("/api/get_level", {{"id", std::to_string(brick->gameLevel)}});
    if (reply["state"] != 1) GTEST_SKIP() << "no packaged brick-breaker levels yet";
    const json level = json::parse(reply["data"].get<std::string>());
    EXPECT_TRUE(level.contains("Map"));
}

}  // namespace
}  // namespace server::testing
