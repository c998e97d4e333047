/*
 * Checks the analytics events that the DataCollect calls send. The fixture logs a user in and
 * starts the SDK, a test fires operations, and Sent reads the tracked records back as JSON. The
 * events share one fixed set of 19 keys, where properties an operation does not use stay 0, so the
 * tests look at the zeros as well as at the filled values. Sent hands out each record once, which
 * makes the place of its calls matter.
 */
#include "foundation/DataCollect.h"

#include "foundation/Debug.h"
#include "foundation/Net.h"
#include "platform/bridge/TapTapSdk.h"
#include "platform/core/Log.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Quon::Kesh::DataCollect;

struct Tracked {
    std::string name;
    // The ordered variant keeps the keys as they stand in the text. The default json type sorts
    // them, which would make the key order impossible to check.
    nlohmann::ordered_json properties;
};

class DataCollectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This id is the one expected under "#userID" until a test logs in again.
        Quon::Kesh::Net::Public::SetAuth("token", "1001");
        engine::bridge::TapTapConfig config;
        config.clientId = "client";
        config.clientToken = "token";
        config.serverUrl = "http://127.0.0.1:1";
        config.analytics.enabled = true;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against an
        // SDK that did not start.
        ASSERT_TRUE(engine::bridge::TapTapSdk::Current().Init(config));
    }

    // Every numeric property except the named ones must be 0.
    static void ExpectOthersZero(const nlohmann::ordered_json& properties, const std::vector<std::string>& filled) {
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            // The user id is text and cannot be compared with 0. The keys in filled are left to
            // the caller, who knows their values.
            if (it.key() == "#userID" || std::find(filled.begin(), filled.end(), it.key()) != filled.end()) continue;
            EXPECT_EQ(it.value(), 0) << it.key();
        }
    }

    // The events the analytics service has received since the last call.
    std::vector<Tracked> Sent() {
        std::vector<Tracked> sent;
        const auto& records = engine::bridge::TapTapSdk::Current().AnalyticsRecords();
        for (size_t i = seen; i < records.size(); ++i) {
            // Records of other kinds are passed over here but still count as seen, so later calls
            // do not meet them again.
            if (records[i].kind == "track") {
                sent.push_back({records[i].event, nlohmann::ordered_json::parse(records[i].properties)});
            }
        }
        // Moves to the end of all records, not on by the number of events returned, because the
        // two differ once other kinds are present.
        seen = records.size();
        return sent;
    }

    kesh::test::HeadlessWorld world;
    // Index of the first record that Sent has not looked at yet.
    size_t seen = 0;
};

TEST_F(DataCollectTest, EveryEventCarriesTheNineteenKeysInOrder) {
    DataCollect::Game::tutorialskip(3, 1);
    const auto events = Sent();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "#tutorialskip");

    std::vector<std::string> keys;
    for (auto it = events[0].properties.begin(); it != events[0].properties.end(); ++it) keys.push_back(it.key());
    const std::vector<std::string> expected = {
        "#userID",          "#levelNum",         "#islandNum",      "#leftstep",       "#itemID",
        "#gametype",        "#itemNum",          "#currencytype",   "#currencyNum",    "#consumptionresult",
        "#levelclearTime",  "#levelclear_score", "#levelclear_getstar", "#RMB",         "#highestlevel",
        "#highestIsland",   "#currentHealNum",   "#currentCoinNum", "#currentDiamondNum"};
    // Comparing vectors checks the order of the keys along with their names.
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(events[0].properties["#userID"], "1001");
    EXPECT_EQ(events[0].properties["#levelNum"], 3);
    EXPECT_EQ(events[0].properties["#islandNum"], 1);
    // With the user id and these two set aside, the other 16 properties have to be 0.
    ExpectOthersZero(events[0].properties, {"#levelNum", "#islandNum"});
}

TEST_F(DataCollectTest, OperationsFillTheirProperties) {
    using gt = DataCollect::gametype;
    using ct = DataCollect::currencytype;
    using cr = DataCollect::consumptionresult;
    // One operation with the properties it should fill. Arguments that come out as 0 may be left
    // out of filled, because the zero check covers them: levelLose passes 0 steps and gt::XXL, and
    // buyItem passes cr::Fail.
    struct Case {
        const char* event;
        std::function<void()> send;
        nlohmann::ordered_json filled;
    };
    // The argument order differs between operations: quit_level, quit_angry and levelLose take the
    // steps before the island, levelclear and useItem the island before the steps. Unequal
    // numbers, such as 9 steps on island 1, make a swap show up.
    const std::vector<Case> cases = {
        {"#playerRegister", [] { DataCollect::Login::playerRegister(); }, nlohmann::ordered_json::object()},
        {"#playerLogin", [] { DataCollect::Login::playerLogin(5, 200, 30); },
         {{"#currentHealNum", 5}, {"#currentCoinNum", 200}, {"#currentDiamondNum", 30}}},
        {"#chargeRMB", [] { DataCollect::Hall::chargeRMB(ct::Diamond, 60, cr::Success, 6); },
         {{"#currencytype", 0}, {"#currencyNum", 60}, {"#consumptionresult", 1}, {"#RMB", 6}}},
        {"#quit_game", [] { DataCollect::Hall::quit_game(17, 2); }, {{"#highestlevel", 17}, {"#highestIsland", 2}}},
        {"#quit_level", [] { DataCollect::Game::quit_level(4, 9, 1, gt::DZK, 33); },
         {{"#levelNum", 4}, {"#leftstep", 9}, {"#islandNum", 1}, {"#gametype", 1}, {"#levelclearTime", 33}}},
        {"#quit_angry", [] { DataCollect::Game::quit_angry(4, 9, 1, gt::LLK, 33); },
         {{"#levelNum", 4}, {"#leftstep", 9}, {"#islandNum", 1}, {"#gametype", 2}, {"#levelclearTime", 33}}},
        {"#levelLose", [] { DataCollect::Game::levelLose(8, 0, 1, gt::XXL, 70); },
         {{"#levelNum", 8}, {"#islandNum", 1}, {"#levelclearTime", 70}}},
        {"#levelclear", [] { DataCollect::Game::levelclear(12, 2, 5, gt::DZK, 80, 9000, 3); },
         {{"#levelNum", 12}, {"#islandNum", 2}, {"#leftstep", 5}, {"#gametype", 1}, {"#levelclearTime", 80},
          {"#levelclear_score", 9000}, {"#levelclear_getstar", 3}}},
        {"#useItem", [] { DataCollect::Game::useItem(12, 2, 5, 1003, gt::LLK, 1); },
         {{"#levelNum", 12}, {"#islandNum", 2}, {"#leftstep", 5}, {"#itemID", 1003}, {"#gametype", 2},
          {"#itemNum", 1}}},
        {"#buyItem", [] { DataCollect::Game::buyItem(1006, 3, ct::GameCurrency, 300, cr::Fail, gt::DZK); },
         {{"#itemID", 1006}, {"#itemNum", 3}, {"#currencytype", 1}, {"#currencyNum", 300}, {"#gametype", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        c.send();
        // Read after every send, so that the count of one below holds for this operation alone.
        const auto events = Sent();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.event);
        // ExpectOthersZero walks only the keys that are present, so a lost key, or an extra one
        // holding 0, would show up only in this count.
        EXPECT_EQ(events[0].properties.size(), 19u);
        std::vector<std::string> filled;
        for (auto it = c.filled.begin(); it != c.filled.end(); ++it) {
            EXPECT_EQ(events[0].properties[it.key()], it.value()) << it.key();
            filled.push_back(it.key());
        }
        ExpectOthersZero(events[0].properties, filled);
    }
}

TEST_F(DataCollectTest, EventsCarryTheCurrentLoginsUserId) {
    // The id is looked up at each send and not kept from the first login. An event after Logout
    // still goes out, and the one after the next SetAuth carries 2002.
    Quon::Kesh::Net::Public::Logout();
    DataCollect::Login::playerRegister();
    Quon::Kesh::Net::Public::SetAuth("token", "2002");
    DataCollect::Login::playerRegister();
    const auto events = Sent();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].properties["#userID"], "");
    EXPECT_EQ(events[1].properties["#userID"], "2002");
}

TEST_F(DataCollectTest, UserIdsThatLookLikeKeysSurviveUntouched) {
    // These ids imitate property names and a piece of JSON with quotes in it. Building or editing
    // the event by text replacement would change the id, add a key or break the parse in Sent.
    for (const std::string id : {"levelNum", "a\"RMB\":1", "#userID"}) {
        SCOPED_TRACE(id);
        Quon::Kesh::Net::Public::SetAuth("token", id);
        DataCollect::Hall::quit_game(1, 1);
        const auto events = Sent();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].properties["#userID"], id);
        EXPECT_EQ(events[0].properties.size(), 19u);
    }
}

TEST_F(DataCollectTest, EventsAreLoggedThroughTheGatedWrapperExceptRegistration) {
    // The events pass through Debug, so nothing would be logged with the switch off.
    Quon::Kesh::Debug::showLog = true;
    engine::LogCapture log;
    DataCollect::Login::playerRegister();
    // Registration leaves no error entry even though the switch is on.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    DataCollect::Game::tutorialskip(1, 1);
    EXPECT_TRUE(log.Contains("\"#levelNum\":1"));

    Quon::Kesh::Debug::showLog = false;
    // Drops the earlier entries, so the check below sees only what the next call writes.
    log.Clear();
    DataCollect::Game::tutorialskip(1, 1);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
