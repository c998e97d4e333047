#include "account/Events.h"
#include "account/IOSLoginModule.h"
#include "account/TapTapSDK.h"
#include "platform/bridge/TapTapSdk.h"
#include "tests/account/AccountFixture.h"

#include <gmock/gmock.h>

#include <vector>

using Quon::Kesh::Events;
using Quon::Kesh::EventsBase;
using Quon::Kesh::IOSLoginModule;
using Quon::Kesh::TapTapSDK;
using namespace kesh::test;

namespace {

// Records what the Apple bridge raises: users holds sign-ins as id and name, answers holds
// availability replies. The node's name matters, because queued messages are addressed to it.
class AppleBridge : public AccountFixture {
protected:
    AppleBridge() {
        hw.World().CreateRoot("IOSLoginModule").AddComponentByName("Quon.Kesh.IOSLoginModule");
        Events::IOSLogin::IOSLoginCallBackEvent.On(signIns);
        Events::IOSLogin::IOSLoginEnableCallBackEvent.On(enables);
    }
    // The events outlive the fixture and the handlers capture this, so they must be taken off
    // here; an emit in a later test would otherwise write into a destroyed object.
    ~AppleBridge() override {
        Events::IOSLogin::IOSLoginCallBackEvent.Off(signIns);
        Events::IOSLogin::IOSLoginEnableCallBackEvent.Off(enables);
    }

    std::vector<std::pair<std::string, std::string>> users;
    std::vector<IOSLoginModule::CallbackStruct> answers;
    EventsBase::EventCallBack<std::string, std::string> signIns{
        [this](const std::string& id, const std::string& name) { users.emplace_back(id, name); }};
    EventsBase::EventCallBack<IOSLoginModule::CallbackStruct> enables{
        [this](const IOSLoginModule::CallbackStruct& r) { answers.push_back(r); }};
};

// Records TapTap login results. The bridge is not made in the constructor, so that a test can
// change settings before the SDK starts.
class TapTapBridge : public AccountFixture {
protected:
    TapTapBridge() { Events::TapTapSDK::TapTapLoginCallBackEvent.On(results); }
    ~TapTapBridge() override { Events::TapTapSDK::TapTapLoginCallBackEvent.Off(results); }

    // Can be called more than once; a second call stands for the login scene being loaded again.
    engine::Node& AddBridge() {
        engine::Node& node = hw.World().CreateRoot("TapTapSDK");
        node.AddComponentByName("Quon.Kesh.TapTapSDK");
        return node;
    }

    std::vector<TapTapSDK::taptapLoginCallBackStruct> logins;
    EventsBase::EventCallBack<TapTapSDK::taptapLoginCallBackStruct> results{
        [this](const TapTapSDK::taptapLoginCallBackStruct& r) { logins.push_back(r); }};
};

}  // namespace

TEST_F(AppleBridge, OffApplePlatformsAvailabilityIsAnsweredBeforeTheRequestReturns) {
    Events::IOSLogin::IOSLoginEnableEvent.Emit();
    // No frame has run since the request, so the answer must have been raised inside Emit itself.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].FuncName, "iosLoginEnableResultCallback");
    EXPECT_FALSE(answers[0].result);
    EXPECT_EQ(answers[0].msg, "当前设备不是IOS");
    Events::IOSLogin::IOSLoginEvent.Emit();
    hw.Frames(3);
    EXPECT_TRUE(users.empty()) << "sign-in requests are ignored";
}

TEST_F(AppleBridge, OnApplePlatformsThePlugInsAnswersAreRaised) {
    // The bridge already exists at this point, so it has to look at the platform when a request
    // comes in, not when it is created.
    engine::Settings::Set("/device/platform", "ios");
    Events::IOSLogin::IOSLoginEnableEvent.Emit();
    EXPECT_TRUE(answers.empty()) << "the plug-in answers later";
    Events::IOSLogin::IOSLoginEvent.Emit();
    hw.Frames(1);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_FALSE(users[0].first.empty());
}

TEST_F(AppleBridge, OnlyASuccessfulSignInWithAUserIdIsRaised) {
    struct Case {
        std::string data;
        size_t raised;
    };
    // msg is JSON held as text inside JSON, so it is parsed a second time. After the good first
    // row, each row breaks one thing: the result is false, the user id is empty, the inner text is
    // no JSON, FuncName is absent, the outer text is no JSON. None of these may raise a sign-in or
    // stop the rows after it.
    const Case cases[] = {
        {R"({"FuncName":"iosLoginResultCallback","result":true,"msg":"{\"userId\":\"A1\",\"strNickName\":\"Ann\"}"})", 1},
        {R"({"FuncName":"iosLoginResultCallback","result":false,"msg":"{\"userId\":\"A1\",\"strNickName\":\"Ann\"}"})", 0},
        {R"({"FuncName":"iosLoginResultCallback","result":true,"msg":"{\"userId\":\"\",\"strNickName\":\"Ann\"}"})", 0},
        {R"({"FuncName":"iosLoginResultCallback","result":true,"msg":"not json"})", 0},
        {R"({"result":true,"msg":"{\"userId\":\"A1\"}"})", 0},
        {"garbage", 0},
    };
    for (const Case& c : cases) {
        users.clear();
        hw.World().QueueMessage("IOSLoginModule", "IOSLoginCallBack", c.data);
        hw.Frames(1);
        EXPECT_EQ(users.size(), c.raised) << c.data;
    }
    // Both messages go to the same method within one frame; FuncName alone decides which event is
    // raised. One entry in each list shows that neither is lost or sent to both.
    hw.World().QueueMessage("IOSLoginModule", "IOSLoginCallBack",
                            R"({"FuncName":"iosLoginResultCallback","result":true,"msg":"{\"userId\":\"A1\",\"strNickName\":\"Ann\"}"})");
    hw.World().QueueMessage("IOSLoginModule", "IOSLoginCallBack",
                            R"({"FuncName":"iosLoginEnableResultCallback","result":true,"msg":"ok"})");
    hw.Frames(1);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0], std::make_pair(std::string("A1"), std::string("Ann")));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].result);
}

TEST_F(TapTapBridge, StartsTheSdkOnceWithTheChannelLabelAndVersion) {
    // Set before the bridge is added, as the SDK takes its configuration when it starts. The
    // number 37 must arrive as the text 37.
    engine::Settings::Set("/app/build", 37);
    AddBridge();
    hw.Frames(1);
    auto& sdk = engine::bridge::TapTapSdk::Current();
    ASSERT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(sdk.Config().clientId, engine::Settings::String("/taptap/client_id"));
    EXPECT_EQ(sdk.Config().region, engine::bridge::TapTapRegion::MainlandChina);
    EXPECT_TRUE(sdk.Config().analytics.enabled);
    EXPECT_EQ(sdk.Config().analytics.channel, "QUON_ANDROID_KUAIBAO_Release");
    EXPECT_EQ(sdk.Config().analytics.gameVersion, "37");
    EXPECT_FALSE(sdk.Config().analytics.collectAdvertiserId);
    // A reloaded login scene's copy neither stays nor starts the SDK again.
    engine::Settings::Set("/taptap/client_id", "other");
    // The client id was changed first, so a second start would show in the configuration. The copy
    // has to remove itself and leave the running SDK as it was.
    AddBridge();
    hw.Frames(1);
    EXPECT_EQ(hw.World().FindComponents<TapTapSDK>().size(), 1u);
    EXPECT_NE(sdk.Config().clientId, "other");
    EXPECT_FALSE(Logged(engine::Settings::String("/taptap/client_token")));
}

TEST_F(TapTapBridge, EmptySettingsAreReportedOnceAndNoAnalyticsFollow) {
    // Emptied before the bridge is added; one missing setting is enough to keep the SDK from
    // starting.
    engine::Settings::Set("/taptap/server_url", "");
    AddBridge();
    hw.Frames(1);
    // The entries are counted because the message must appear exactly once; Logged would also
    // accept repeats.
    EXPECT_EQ(std::count_if(hw.Log().Entries().begin(), hw.Log().Entries().end(),
                            [](const engine::LogEntry& e) { return e.text.find("taptap 初始化异常!~") != std::string::npos; }),
              1);
    // An event tracked after the failed start must be dropped, not recorded.
    engine::bridge::TapTapSdk::Current().TrackEvent("#playerLogin", "{}");
    EXPECT_TRUE(engine::bridge::TapTapSdk::Current().AnalyticsRecords().empty());
}

TEST_F(TapTapBridge, LoginOutcomesArriveAsResultRecords) {
    AddBridge();
    hw.Frames(1);
    struct Case {
        std::string outcome;
        bool result;
        int code;
        std::string msg;
    };
    // An exception has no SDK code, so it arrives as code 0 with its own text in msg; the caller
    // still gets a record and not silence.
    const Case cases[] = {
        {"success", true, 1, "登录成功!~"},
        {"cancel", false, 80002, "登录取消!~"},
        {"error", false, 80001, "异常错误!~"},
        {"exception", false, 0, "TapTap login failed: exception"},
    };
    for (const Case& c : cases) {
        logins.clear();
        // The outcome is scripted before the request that will use it.
        engine::Settings::Set("/taptap/login_result", c.outcome);
        Events::TapTapSDK::TapTapLoginEvent.Emit();
        EXPECT_TRUE(logins.empty()) << "the continuation runs on a later frame";
        hw.Frames(1);
        ASSERT_EQ(logins.size(), 1u) << c.outcome;
        EXPECT_EQ(logins[0].result, c.result) << c.outcome;
        EXPECT_EQ(logins[0].code, c.code) << c.outcome;
        EXPECT_EQ(logins[0].msg, c.msg) << c.outcome;
        // The object id must be present exactly when the login succeeded.
        EXPECT_EQ(logins[0].objectId.empty(), !c.result) << c.outcome;
    }
    const auto& records = engine::bridge::TapTapSdk::Current().AnalyticsRecords();
    ASSERT_FALSE(records.empty());
    // Success is the first case, yet its set_user record is still the last one after three failed
    // logins, so those added no other kind of record behind it.
    EXPECT_EQ(records.back().kind, "set_user");
    // rfind with position 0 can match only at the start, so this tests for the prefix tap-.
    EXPECT_EQ(records.back().user.rfind("tap-", 0), 0u);
}
