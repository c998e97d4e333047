// The channel SDK bridges (switched off, so they remove themselves), their
// native callbacks, the Xiaomi SDK layer on its stand-in, the SDK settings
// that must never reach a log, and the back-key watcher of the login scene.

#include "account/Events.h"
#include "account/ExitGame.h"
#include "account/OppoModule.h"
#include "account/VivoModule.h"
#include "account/XiaoMiModule.h"
#include "account/XiaoMiSDKAndroid.h"
#include "platform/assets/Resources.h"
#include "platform/bridge/XiaoMiGameCenterStandIn.h"
#include "platform/core/World.h"
#include "tests/account/AccountFixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <vector>

using Quon::Kesh::Events;
using Quon::Kesh::EventsBase;
using Quon::Kesh::OppoModule;
using Quon::Kesh::VivoModule;
using Quon::Kesh::XiaoMiModule;
using Quon::Kesh::XiaoMiSDKAndroid;
using namespace kesh::test;

namespace {

class ChannelModules : public AccountFixture {
protected:
    // The node takes the part of the type name after the last dot: "Quon.Kesh.OppoModule" gives a
    // root called "OppoModule". Without a dot, rfind returns npos, npos + 1 wraps to 0 and the
    // whole name is used.
    engine::Node& Place(const std::string& type) {
        engine::Node& node = hw.World().CreateRoot(type.substr(type.rfind('.') + 1));
        node.AddComponentByName(type);
        return node;
    }
};

}  // namespace

TEST_F(ChannelModules, EachSwitchedOffBridgeRemovesItsObjectAndListensToNothing) {
    for (const char* type : {"Quon.Kesh.OppoModule", "Quon.Kesh.VivoModule", "Quon.Kesh.XiaoMiModule"}) {
        Place(type);
        hw.Frames(1);
        // substr(10) cuts the ten characters of "Quon.Kesh.", which leaves the name Place gave the
        // root.
        EXPECT_EQ(hw.Find(std::string(type).substr(10)), nullptr) << type;
    }
    // Emitted once all three objects are gone, so a listener left by any of them would show up in
    // this one check.
    Events::ChannelSDK::ExitGameCallBackEvent.Emit();
    EXPECT_TRUE(Logged("Emit Event error Delegate is null !~")) << "no exit listener was left behind";
    EXPECT_TRUE(Bridge().CallsTo(engine::bridge::kVivoClass, "ExitGame").empty());
}

TEST_F(ChannelModules, PlaceholderChannelsLoadWithoutBehaviour) {
    for (const char* type : {"Quon.Kesh.HuaWeiModule", "Quon.Kesh.SAMSUNGModule", "Quon.Kesh.YingYongBaoModule",
                             "Quon.Kesh.YouXiHeModule"}) {
        engine::Node& node = Place(type);
        hw.Frames(1);
        // A count of one means the type name resolved to a component that stayed on its node and
        // brought no others along.
        EXPECT_EQ(node.GetComponents<engine::Component>().size(), 1u) << type;
    }
}

// Each channel gets one well-formed answer and one unreadable one. ElementsAre then asks for
// exactly one recorded event, so it catches both a lost answer and an unreadable one that slipped
// through.
TEST_F(ChannelModules, NativeAnswersBecomeEventsAndUnreadableOnesAreDropped) {
    std::vector<std::string> oppo, vivo, xiaomi;
    // A record reads name, result as 1 or 0, then text, for example "anything:1:ok", so one string
    // comparison covers all three fields.
    EventsBase::EventCallBack<OppoModule::CallbackStruct> onOppo{
        [&](const OppoModule::CallbackStruct& r) { oppo.push_back(r.FuncName + (r.result ? ":1:" : ":0:") + r.msg); }};
    EventsBase::EventCallBack<VivoModule::CallbackStruct> onVivo{
        [&](const VivoModule::CallbackStruct& r) { vivo.push_back(r.FuncName + (r.result ? ":1:" : ":0:") + r.msg); }};
    // The Xiaomi record leaves the result out; the SDK layer test below looks at that field on the
    // same event.
    EventsBase::EventCallBack<Events::ChannelSDK::CallbackStruct> onXiaomi{
        [&](const Events::ChannelSDK::CallbackStruct& r) { xiaomi.push_back(r.FuncName + ":" + r.msg); }};
    Events::OppoSDK::CallBackEvent.On(onOppo);
    Events::VivoSDK::CallBackEvent.On(onVivo);
    Events::ChannelSDK::CallBackEvent.On(onXiaomi);

    OppoModule::oppoCallback(R"({"FuncName":"anything","result":true,"msg":"ok"})");
    OppoModule::oppoCallback("not json");
    VivoModule::vivoCallback(R"({"FuncName":"checkOrderComplete","result":false,"msg":"取消"})");
    VivoModule::vivoCallback(R"([1,2])");
    XiaoMiModule::XiaoMiCallback(R"({"FuncName":"XiaoMiPay","result":true,"msg":"m"})");
    XiaoMiModule::XiaoMiCallback("");

    EXPECT_THAT(oppo, ::testing::ElementsAre("anything:1:ok"));
    EXPECT_THAT(vivo, ::testing::ElementsAre("checkOrderComplete:0:取消"));
    EXPECT_THAT(xiaomi, ::testing::ElementsAre("XiaoMiPay:m"));
    // The callbacks write into vectors local to this test while the events live on, so they must
    // be taken off before the function returns.
    Events::OppoSDK::CallBackEvent.Off(onOppo);
    Events::VivoSDK::CallBackEvent.Off(onVivo);
    Events::ChannelSDK::CallBackEvent.Off(onXiaomi);
}

// Reads the settings through the components, then drives initSDK down a refused and an accepted
// path, and searches the log at the very end. That order matters: a secret printed by either path
// would be found.
TEST_F(ChannelModules, SdkIdsAndSecretsAreSettingsThatNoLogShows) {
    engine::Settings::Set("/store/oppo_app_secret", "oppo-secret-41");
    engine::Settings::Set("/store/oppo_callback_url", "https://pay.example.com/oppo-cb-41");
    engine::Settings::Set("/store/vivo_app_id", "vivo-id-42");
    engine::Settings::Set("/store/vivo_app_key", "vivo-key-42");
    engine::Settings::Set("/store/vivo_cp_id", "vivo-cp-42");
    // Read into the components as they are made (they go at the end of the frame).
    EXPECT_EQ(Place("Quon.Kesh.OppoModule").GetComponent<OppoModule>()->appSecret, "oppo-secret-41");
    EXPECT_EQ(Place("Quon.Kesh.VivoModule").GetComponent<VivoModule>()->APP_KEY, "vivo-key-42");
    // This call has to be refused: it logs the setup error and nothing reaches the Java side.
    VivoModule::initSDK("", "vivo-key-42", "vivo-cp-42", "u");
    EXPECT_TRUE(Logged("vivo 初始化异常!~ 请把相应的参数填入预制体属性中!~"));
    EXPECT_TRUE(Bridge().CallsTo(engine::bridge::kVivoClass, "initSDK").empty());
    VivoModule::initSDK("vivo-id-42", "vivo-key-42", "vivo-cp-42", "https://pay.example.com/vivo");
    hw.Frames(2);

    const auto calls = Bridge().CallsTo(engine::bridge::kVivoClass, "initSDK");
    // One call in total, so the refused attempt above has not been queued and sent later. The size
    // assertions also guard the indexing that follows.
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 5u);
    EXPECT_EQ(engine::bridge::TextArg(calls[0].args, 1), "vivo-key-42");
    EXPECT_FALSE(engine::bridge::BoolArg(calls[0].args, 3));
    // Logged searches for fragments, so "oppo-cb-41" is enough to detect the callback address
    // being printed.
    for (const char* secret : {"oppo-secret-41", "oppo-cb-41", "vivo-id-42", "vivo-key-42", "vivo-cp-42"}) {
        EXPECT_FALSE(Logged(secret)) << secret;
    }
}

TEST_F(ChannelModules, TheXiaomiSdkLayerAgreesOnceAndForwardsItsListeners) {
    auto& center = Bridge().XiaoMiGameCenter();
    // With automatic answers off, the Finish and Exit calls below choose the result code and the
    // moment of the reply.
    center.SetAutoAnswer(false);
    XiaoMiSDKAndroid& sdk = XiaoMiSDKAndroid::Instance();
    EXPECT_EQ(&sdk, &XiaoMiSDKAndroid::Instance());
    sdk.Init();
    sdk.OnUserAgreed();
    // The repeated call is the point: the count must still be 1 after it.
    sdk.OnUserAgreed();
    EXPECT_EQ(center.UserAgreedCount(), 1);

    sdk.OnStartLogin(std::make_shared<XiaoMiModule::MyLoginCallback>());
    ASSERT_TRUE(center.FinishLogin(0));
    EXPECT_TRUE(Logged("login succeed: id=1000001 session="));
    // The same login listener takes a second answer, so one OnStartLogin serves both the success
    // and the failure case.
    ASSERT_TRUE(center.FinishLogin(-1));
    EXPECT_TRUE(Logged("login failed"));

    std::vector<bool> paid;
    EventsBase::EventCallBack<Events::ChannelSDK::CallbackStruct> onPay{
        [&](const Events::ChannelSDK::CallbackStruct& r) { paid.push_back(r.result); }};
    Events::ChannelSDK::CallBackEvent.On(onPay);
    sdk.OnProduceCodePay("com.kesh.g6", 1, "P1", "60钻石", std::make_shared<XiaoMiModule::MyPayCallback>());
    // Code -12 must arrive as one channel event whose result is false.
    ASSERT_TRUE(center.FinishPay(-12));
    EXPECT_THAT(paid, ::testing::ElementsAre(false));
    Events::ChannelSDK::CallBackEvent.Off(onPay);

    sdk.OnAppExit(std::make_shared<XiaoMiModule::MyExitCallback>());
    // The code that must not quit goes first; after 10001 the quit flag is up and could no longer
    // tell the two apart.
    ASSERT_TRUE(center.Exit(10002));
    EXPECT_FALSE(hw.World().QuitRequested()) << "only 10001 quits";
    ASSERT_TRUE(center.Exit(10001));
    EXPECT_TRUE(hw.World().QuitRequested());
}

// The watcher as the login scene places it.
class ExitWatcher : public AccountFixture {
protected:
    ExitWatcher() {
        engine::RegisterSceneResource(hw.World(), "Login", "Scenes/Login");
        Events::ChannelSDK::ExitGameCallBackEvent.On(onExit);
    }
    // The callback holds a pointer to this fixture, so it must leave the event before the fixture
    // is destroyed.
    ~ExitWatcher() override { Events::ChannelSDK::ExitGameCallBackEvent.Off(onExit); }

    size_t Watchers() { return hw.World().FindComponents<Quon::Kesh::ExitGame>().size(); }
    // The frame after the press gives the watcher an update in which to see it.
    void PressBack() {
        hw.World().GetInput().PressBack();
        hw.Frames(1);
    }

    int presses = 0;
    // Member initializers run before the constructor body, so the callback is ready when On
    // registers it.
    EventsBase::EventCallBack<> onExit{[this] { ++presses; }};
};

TEST_F(ExitWatcher, ASecondWatcherInAReloadedLoginSceneRemovesItselfAndEachPressRaisesOnce) {
    hw.World().LoadScene("Login");
    hw.Frames(2);
    ASSERT_EQ(Watchers(), 1u);
    // The second load brings another watcher; the frames after it give the copy time to start and
    // remove itself before the count.
    hw.World().LoadScene("Login");
    hw.Frames(2);
    EXPECT_EQ(Watchers(), 1u) << "the copy goes at its start";
    PressBack();
    EXPECT_EQ(presses, 1);
    hw.Frames(3);
    EXPECT_EQ(presses, 1) << "a held key is one press";
    PressBack();
    EXPECT_EQ(presses, 2);
    // A back press raises the event and nothing more. The listener here merely counts, so no quit
    // may have been requested.
    EXPECT_FALSE(hw.World().QuitRequested());
}
