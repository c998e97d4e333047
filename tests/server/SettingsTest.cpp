/*
 * Checks how ParseSettings turns a JSON object into ServerSettings: known keys land in their
 * fields, absent ones keep defaults, and an unusable value throws instead of being adjusted.
 */
#include "server/ServerSettings.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(ServerSettings, ReadsTheKeysItKnows) {
    const ServerSettings s = ParseSettings(nlohmann::json::parse(R"({
        "heart_interval": 120, "require_real_name": false, "auto_pay": true,
        "weekly_challenge_reset": false, "default_revive_price": 30, "revive_price": {"5": 10},
        "latest_version": {"6": {"version": "2.0", "apk_url": "http://x.invalid/a.apk"}},
        "wechat_appid": "wx1", "share_title": "T"})"));
    EXPECT_EQ(s.heartInterval, 120);
    EXPECT_FALSE(s.requireRealName);
    EXPECT_TRUE(s.autoPay);
    EXPECT_FALSE(s.weeklyChallengeReset);
    EXPECT_EQ(s.RevivePrice(5), 10);
    // Only "5" has its own price, so 4 falls back to default_revive_price, 30.
    EXPECT_EQ(s.RevivePrice(4), 30);
    EXPECT_EQ(s.latestVersion.at(6).apkUrl, "http://x.invalid/a.apk");
    EXPECT_EQ(s.wechatAppId, "wx1");
    EXPECT_EQ(s.shareTitle, "T");
    EXPECT_EQ(ParseSettings(nlohmann::json::object()).heartInterval, 300);
}

TEST(ServerSettings, RefusesValuesItCannotUse) {
    // Some numbers would look harmless after a careless cast: 4294967346 is 2^32 + 50 and would
    // wrap to 50 in 32 bits, and 18446744073709551615 would become -1. The range check must
    // therefore come before the conversion.
    for (const char* text : {R"([])", R"({"heart_interval": 0})", R"({"heart_interval": 3600})",
                             R"({"heart_interval": "300"})", R"({"revive_price": {"x": 1}})",
                             R"({"revive_price": {"4": -1}})", R"({"latest_version": []})",
                             // numbers past the field's range, or not whole
                             R"({"heart_interval": 1e300})", R"({"default_revive_price": 4294967346})",
                             R"({"default_revive_price": 18446744073709551615})", R"({"revive_price": {"4": 1e19}})",
                             R"({"heart_interval": 300.5})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseSettings(nlohmann::json::parse(text)), std::runtime_error);
    }
}

}  // namespace
}  // namespace server
