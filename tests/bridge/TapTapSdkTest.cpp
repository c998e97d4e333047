/*
 * Tests the TapTap SDK layer through start-up, login and analytics. Init checks the configuration
 * and gates the rest: without a successful start, analytics are dropped and a login ends in an
 * error. A login takes its outcome from the settings and delivers it at the next frame, through
 * both the returned handle and the callback. Analytics are recorded immediately, in memory and in
 * a file with one JSON object per line, which the tests read back.
 */
#include "platform/bridge/TapTapSdk.h"
#include "platform/bridge/DesktopUser.h"
#include "platform/services/Files.h"
#include "platform/services/Settings.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

using namespace engine::bridge;
using kesh::test::HeadlessWorld;

namespace {

TapTapConfig GoodConfig() {
    TapTapConfig c;
    c.clientId = "client-1";
    c.clientToken = "tok-SECRET-999";
    c.serverUrl = "https://tap.example";
    c.analytics = {true, "QUON_ANDROID_KUAIBAO_Release", "1.0.0", false};
    return c;
}

// Returns an empty list when the file does not exist; a line that is not valid JSON throws and
// fails the test. ordered_json keeps the keys as written, which the later comparison with dump()
// relies on.
std::vector<nlohmann::ordered_json> AnalyticsLines() {
    std::vector<nlohmann::ordered_json> lines;
    auto text = engine::Files::ReadData(TapTapSdk::kAnalyticsFile);
    if (!text) return lines;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

}  // namespace

TEST(TapTapSdk, StartRefusesEmptySettingsAndThenSendsNoAnalytics) {
    // Each entry empties one field of a configuration that is otherwise good, so a refusal can
    // only come from that field.
    const std::vector<std::function<void(TapTapConfig&)>> blanks = {
        [](TapTapConfig& c) { c.clientId.clear(); },
        [](TapTapConfig& c) { c.clientToken.clear(); },
        [](TapTapConfig& c) { c.serverUrl.clear(); },
    };
    for (const auto& blank : blanks) {
        // A new world per round starts with its own log; with a shared one the error count would
        // grow from round to round instead of staying at 1.
        HeadlessWorld hw;
        TapTapConfig config = GoodConfig();
        blank(config);
        TapTapSdk& sdk = TapTapSdk::Current();
        EXPECT_FALSE(sdk.Init(config));
        EXPECT_FALSE(sdk.IsInitialized());
        EXPECT_EQ(hw.Log().Count(engine::LogLevel::Error), 1u);
        sdk.SetUser("1001");
        sdk.TrackEvent("#levelclear", R"({"#userID":"1001"})");
        EXPECT_TRUE(sdk.AnalyticsRecords().empty());
        EXPECT_FALSE(engine::Files::DataExists(TapTapSdk::kAnalyticsFile));
    }
}

TEST(TapTapSdk, StartKeepsItsConfigurationAndNeverLogsTheToken) {
    HeadlessWorld hw;
    TapTapSdk& sdk = TapTapSdk::Current();
    ASSERT_TRUE(sdk.Init(GoodConfig()));
    EXPECT_EQ(sdk.Config().analytics.channel, "QUON_ANDROID_KUAIBAO_Release");
    // GoodConfig does not set the region, so this checks the default.
    EXPECT_EQ(sdk.Config().region, TapTapRegion::MainlandChina);
    EXPECT_FALSE(hw.Log().Contains("tok-SECRET-999"));
}

TEST(TapTapSdk, TheDefaultSettingsGiveAConfigurationThatStarts) {
    HeadlessWorld hw;
    // Only the region is set here, and 1 must map to Global. The rest comes from the defaults,
    // which must fill the id, token and server address or Init would refuse them.
    engine::Settings::Set("/taptap/region", 1);
    const TapTapConfig config = TapTapSdk::ConfigFromSettings();
    EXPECT_EQ(config.region, TapTapRegion::Global);
    EXPECT_TRUE(TapTapSdk::Current().Init(config));
    EXPECT_FALSE(hw.Log().Contains(config.clientToken));
}

TEST(TapTapSdk, LoginOutcomesArriveOnTheMainThreadAtTheNextFrame) {
    struct Case {
        const char* setting;
        bool started;
        bool success;
        bool fromSdk;
        int code;
    };
    // Errors reported by the SDK itself have fromSdk set and carry a code. An exception, or a
    // login before the start, leaves fromSdk false and the code 0. The last row is set to succeed
    // but skips Init, so the missing start must win over the setting.
    const Case cases[] = {
        {"success", true, true, false, 0},
        {"cancel", true, false, true, kTapTapLoginCancelled},
        {"error", true, false, true, 80001},
        {"exception", true, false, false, 0},
        {"success", false, false, false, 0},  // the SDK was never started
    };
    for (const Case& c : cases) {
        HeadlessWorld hw;
        engine::Settings::Set("/taptap/login_result", c.setting);
        TapTapSdk& sdk = TapTapSdk::Current();
        if (c.started) {
            ASSERT_TRUE(sdk.Init(GoodConfig()));
        }
        int calls = 0;
        // The handle is already marked done when the callback runs, so a caller may read the
        // outcome from inside it.
        auto login = sdk.LoginAsync([&](const TapTapLogin& done) {
            ++calls;
            EXPECT_TRUE(done.IsDone());
        });
        // Even a login that is bound to fail, because the SDK was not started, must not finish
        // inside the call.
        EXPECT_FALSE(login->IsDone()) << c.setting;
        EXPECT_EQ(calls, 0);
        hw.Frames(1);
        EXPECT_EQ(calls, 1) << c.setting;
        ASSERT_TRUE(login->IsDone());
        EXPECT_EQ(login->Succeeded(), c.success) << c.setting;
        if (c.success) {
            EXPECT_EQ(login->User()->objectId, "tap-" + DesktopUserName());
            EXPECT_EQ(login->User()->nickname, DesktopUserName());
        } else {
            ASSERT_TRUE(login->Error()) << c.setting;
            EXPECT_EQ(login->Error()->fromSdk, c.fromSdk) << c.setting;
            EXPECT_EQ(login->Error()->code, c.code) << c.setting;
            EXPECT_FALSE(login->Error()->message.empty());
        }
    }
}

TEST(TapTapSdk, AnalyticsAreWrittenAsJsonLinesAndKeptInMemory) {
    HeadlessWorld hw;
    TapTapSdk& sdk = TapTapSdk::Current();
    ASSERT_TRUE(sdk.Init(GoodConfig()));
    // Sent before SetUser, so its record has an empty user. A record's user is the one set on the
    // SDK at that moment, not the #userID among the properties.
    sdk.TrackEvent("#playerRegister", R"({"#userID":"","#levelNum":0})");
    sdk.SetUser("tap-42");
    // Three frames at 60 per second put the clock at 3/60 = 0.05 s, the time expected on the third
    // line.
    hw.Frames(3);
    // Property order is the sender's (a plain JSON object would sort it).
    sdk.TrackEvent("#tutorialskip", R"({"#userID":"1001","#levelNum":3,"#islandNum":1,"#currentDiamondNum":0})");
    // Properties that do not parse are kept as a plain JSON string, so the event itself is not
    // lost.
    sdk.TrackEvent("#odd", "not json");

    // Three events and one SetUser make four records, since setting the user is recorded too and
    // takes index 1.
    ASSERT_EQ(sdk.AnalyticsRecords().size(), 4u);
    EXPECT_EQ(sdk.AnalyticsRecords()[2].user, "tap-42");
    EXPECT_EQ(sdk.AnalyticsRecords()[0].user, "");

    auto lines = AnalyticsLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["kind"], "track");
    EXPECT_EQ(lines[1]["kind"], "set_user");
    EXPECT_EQ(lines[1]["user"], "tap-42");
    EXPECT_EQ(lines[2]["event"], "#tutorialskip");
    EXPECT_EQ(lines[2]["user"], "tap-42");
    EXPECT_NEAR(lines[2]["time"].get<double>(), 3.0 / 60.0, 1e-6);
    EXPECT_EQ(lines[2]["properties"].dump(), R"({"#userID":"1001","#levelNum":3,"#islandNum":1,"#currentDiamondNum":0})");
    EXPECT_EQ(lines[3]["properties"], "not json");

    // The mask keeps the read, write and execute bits of owner, group and others. Only owner read
    // and write may be set, which is mode 600.
    const auto perms = std::filesystem::status(*engine::Files::DataPath(TapTapSdk::kAnalyticsFile)).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
