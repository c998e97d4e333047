#include "platform/services/RedactForLog.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct RedactCase {
    const char* text;
    const char* redacted;
};

void PrintTo(const RedactCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class RedactForLogTest : public ::testing::TestWithParam<RedactCase> {};

TEST_P(RedactForLogTest, SecretValuesAreMaskedAndTheRestKept) {
    EXPECT_EQ(RedactForLog(GetParam().text), GetParam().redacted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RedactForLogTest,
    ::testing::Values(
        RedactCase{"https://api.example.com/sns/oauth2/access_token?appid=wx1&secret=abc&code=c1",
                   "https://api.example.com/sns/oauth2/access_token?appid=wx1&secret=***&code=c1"},
        RedactCase{"/sns/userinfo?access_token=T1&openid=o1", "/sns/userinfo?access_token=***&openid=o1"},
        RedactCase{"grant_type=refresh_token&refresh_token=R1", "grant_type=refresh_token&refresh_token=***"},
        RedactCase{"token=x1&Auth=a1&PASSWORD=p1&app_secret=s1#f",
                   "token=***&Auth=***&PASSWORD=***&app_secret=***#f"},
        RedactCase{"Auth: eyJhbGciOi\r\nHost: h", "Auth: ***\r\nHost: h"},
        RedactCase{R"({"access_token":"T\"2","expires_in":7200,"refresh_token": "R2"})",
                   R"({"access_token":"***","expires_in":7200,"refresh_token": "***"})"},
        RedactCase{"smtp://user:hunter2@mail.example.com", "smtp://user:***@mail.example.com"},
        RedactCase{"oauth=keep&authority=keep&tokens_left=3", "oauth=keep&authority=keep&tokens_left=3"},
        RedactCase{"Auth=&uid=1", "Auth=&uid=1"}, RedactCase{"", ""}));

}  // namespace
}  // namespace engine
