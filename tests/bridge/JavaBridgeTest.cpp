/*
 * Tests the Java bridge in both directions: calls from C++ into Java classes, and callbacks from
 * the Java side into named world objects or listener proxies. Tests that use the bridge create a
 * HeadlessWorld first, then fetch the bridge with Current() and read its call log. Outgoing calls
 * return at once and are recorded, while injected callbacks and automatic payment answers wait for
 * the next frame. That is why the tests check for silence, run a frame and only then look for the
 * answer.
 */
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/bridge/XiaoMiGameCenterStandIn.h"
#include "tests/bridge/CallbackRecorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace engine::bridge;
using namespace kesh::test;

TEST(JavaBridge, RecordsStaticCallsWithTheirArguments) {
    HeadlessWorld hw;
    JavaBridge& bridge = JavaBridge::Current();
    // This text travels as a Java string object while the others go as plain std::string, so one
    // call covers both ways of handing over text.
    auto order = bridge.NewString("order-7");
    EXPECT_TRUE(bridge.CallStatic<bool>(kVivoClass, "payWithoutLogin",
                                        {std::string("order-7"), std::string("600"), std::string("6钻石"),
                                         std::string("a pack"), order}));
    EXPECT_TRUE(bridge.CallStatic<bool>(kVivoClass, "initSDK",
                                        {std::string("id"), std::string("key"), std::string("cp"), false,
                                         std::string("https://cb.example")}));
    // CallsTo filters the log by class and method, so the initSDK call made just before is left
    // out and the size is 1, not 2.
    auto calls = bridge.CallsTo(kVivoClass, "payWithoutLogin");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, JavaCall::Kind::Static);
    ASSERT_EQ(calls[0].args.size(), 5u);
    // DescribeJavaValue wraps text in quotes, so they belong to the expected string; the bool
    // checked below is described as a bare false.
    EXPECT_EQ(DescribeJavaValue(calls[0].args[2]), "\"6钻石\"");
    EXPECT_EQ(TextArg(calls[0].args, 4), "order-7");  // a Java string object reads as its text
    EXPECT_EQ(DescribeJavaValue(bridge.CallsTo(kVivoClass, "initSDK")[0].args[3]), "false");
}

TEST(JavaBridge, WrongCallsThrowAsTheJavaSideWould) {
    HeadlessWorld hw;
    JavaBridge& bridge = JavaBridge::Current();
    struct Case {
        const char* className;
        const char* method;
        JavaArgs args;
        const char* javaError;
    };
    // Each row breaks one call in its own way and names the Java error expected for it. Too few
    // arguments do not give the same error everywhere: payWithoutLogin with one text reports a
    // missing method, while shareTextWx without its int reports an illegal argument. The expected
    // class therefore has to be stated per row.
    const Case cases[] = {
        {"com.quon.kesh.Missing", "x", {}, "java.lang.ClassNotFoundException"},
        {kWeChatClass, "logoutWx", {}, "java.lang.NoSuchMethodError"},
        {kOppoClass, "doSinglePay", {std::string("d"), std::string("n"), std::string("600"), std::string("o")},
         "java.lang.IllegalArgumentException"},  // the amount is an int
        {kVivoClass, "payWithoutLogin", {std::string("only one")}, "java.lang.NoSuchMethodError"},
        {kWeChatClass, "shareTextWx", {std::string("hi")}, "java.lang.IllegalArgumentException"},
    };
    for (const Case& c : cases) {
        // EXPECT_THROW would check only the C++ type, so the exception is caught by hand to
        // compare the Java class name it carries. ADD_FAILURE covers a call that returns normally,
        // which would otherwise pass unnoticed.
        try {
            bridge.CallStatic(c.className, c.method, c.args);
            ADD_FAILURE() << c.className << "." << c.method << " did not throw";
        } catch (const JavaException& e) {
            EXPECT_EQ(e.JavaClass(), c.javaError) << c.className << "." << c.method;
        }
    }
    // Reading an unknown static field fails with the same C++ exception type as a bad call.
    EXPECT_THROW(bridge.GetStatic(kPlayerClass, "missingField"), JavaException);
}

TEST(JavaBridge, InjectedCallbacksReachTheNamedObjectAtTheNextFrame) {
    HeadlessWorld hw;
    struct Case {
        const char* object;
        const char* method;
    };
    const Case cases[] = {{kWeChatObject, kWeChatCallback},
                          {kAppleSignInObject, kAppleSignInCallback},
                          {kOppoObject, kOppoCallback},
                          {kVivoObject, kVivoCallback},
                          {kXiaoMiObject, kXiaoMiCallback}};
    std::vector<CallbackRecorder*> receivers;
    // Receivers are added in the order of the cases, so index i below pairs a receiver with its
    // object name.
    for (const Case& c : cases) receivers.push_back(&AddReceiver(hw.World(), c.object, c.method));
    // This is frame 1, so callbacks injected after it are due in frame 2, the number checked
    // below.
    hw.Frames(1);
    for (const Case& c : cases) JavaBridge::InjectCallback(c.object, c.method, {"doSinglePay", true, "引号\"ok\""});
    // Injecting only queues the callback; a receiver that already had it here would have been
    // called outside a frame.
    for (auto* r : receivers) EXPECT_TRUE(r->arrivals.empty());
    hw.Frames(1);
    for (size_t i = 0; i < receivers.size(); ++i) {
        ASSERT_EQ(receivers[i]->arrivals.size(), 1u) << cases[i].object;
        EXPECT_EQ(receivers[i]->arrivals[0].frame, 2);
        EXPECT_EQ(receivers[i]->arrivals[0].text, R"({"FuncName":"doSinglePay","result":true,"msg":"引号\"ok\""})");
    }
}

TEST(JavaBridge, CallbackTextsParseLeniently) {
    // The keys come in a different order than the bridge writes them, which must not matter.
    auto full = ParseCallback(R"({"msg":"m","result":true,"FuncName":"f"})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->funcName, "f");
    EXPECT_TRUE(full->result);
    EXPECT_EQ(full->msg, "m");
    // A result that is not a bool reads as false and a missing FuncName as empty, yet the text
    // still counts as a callback.
    auto partial = ParseCallback(R"({"result":"yes"})");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->funcName, "");
    EXPECT_FALSE(partial->result);
    // Leniency ends at the outer shape: text that is not JSON, or JSON that is not an object,
    // gives no callback at all.
    EXPECT_FALSE(ParseCallback("not json"));
    EXPECT_FALSE(ParseCallback("[1,2]"));
}

// The Xiaomi SDK layer: static field, static call, new object with setters,
// instance calls and listener proxies that dispatch into C++.
class XiaoMiSdk : public ::testing::Test {
protected:
    void SetUp() override {
        bridge = &JavaBridge::Current();
        // ObjectArg picks an object out of an argument list by index, so the single returned value
        // is wrapped in a one-element list to unpack it.
        activity = ObjectArg({bridge->GetStatic(kPlayerClass, "currentActivity")}, 0);
        sdk = ObjectArg({bridge->CallStatic(kMiPlatformClass, "getInstance")}, 0);
        // The lambda notes a listener call as method:code, for example finishPayProcess:0. It
        // captures the fixture through this, so the proxy must not be called once the fixture is
        // gone. The default JavaValue is what a listener method without a result returns.
        payListener = bridge->NewProxy(kMiPayListener, [this](const std::string& method, const JavaArgs& args) {
            seen.push_back(method + ":" + std::to_string(IntArg(args, 0)));
            return JavaValue{};
        });
    }
    // Fills the buy info through its setters and hands it over with the listener. The 0 checked
    // here is only the immediate return value of miUniPay; the outcome of the payment reaches
    // payListener later.
    void Pay() {
        auto info = bridge->New(kMiBuyInfoClass);
        info->Call("setProductCode", {std::string("diamond_6")});
        info->Call("setCount", {std::int32_t{1}});
        info->Call("setCpOrderId", {std::string("P1001")});
        info->Call("setCpUserInfo", {std::string("6 diamonds")});
        EXPECT_EQ(sdk->Call<std::int32_t>("miUniPay", {activity, info, payListener}), 0);
    }

    // Declared first, so it is destroyed last, after the Java objects and the proxy held below
    // have been released.
    HeadlessWorld hw;
    JavaBridge* bridge = nullptr;
    std::shared_ptr<JavaObject> activity, sdk;
    std::shared_ptr<JavaProxy> payListener;
    std::vector<std::string> seen;
};

TEST_F(XiaoMiSdk, PaymentBuildsTheBuyInfoAndAnswersThroughTheProxy) {
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->ClassName(), kActivityClass);
    EXPECT_EQ(sdk, ObjectArg({bridge->CallStatic(kMiPlatformClass, "getInstance")}, 0));  // one instance
    Pay();
    auto info = bridge->XiaoMiGameCenter().LastBuyInfo();
    ASSERT_NE(info, nullptr);
    // A value given to setProductCode is read back under the property name productCode.
    EXPECT_EQ(JavaAs<std::string>(info->Get("productCode")), "diamond_6");
    EXPECT_EQ(JavaAs<std::int32_t>(info->Get("count")), 1);
    EXPECT_EQ(JavaAs<std::string>(info->Get("cpOrderId")), "P1001");
    EXPECT_TRUE(seen.empty());  // the desktop player confirms at the next frame
    hw.Frames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"finishPayProcess:0"});
    // Calls into a proxy land in the same log as outgoing calls, filed under the name of the
    // listener interface.
    EXPECT_EQ(bridge->CallsTo(kMiPayListener, "finishPayProcess").size(), 1u);
}

TEST_F(XiaoMiSdk, TestsFinishListenersWithTheirOwnCodes) {
    // With automatic answers off, frames alone never finish the payment, so the test chooses both
    // the moment and the code.
    bridge->XiaoMiGameCenter().SetAutoAnswer(false);
    Pay();
    hw.Frames(2);
    EXPECT_TRUE(seen.empty());
    // FinishPay calls the listener directly, so the entry is there without running another frame.
    EXPECT_TRUE(bridge->XiaoMiGameCenter().FinishPay(-12));
    EXPECT_EQ(seen, std::vector<std::string>{"finishPayProcess:-12"});

    std::vector<std::string> logins;
    // The login listener gets the code first and the account second. A failed login brings no
    // account object, so code 0 is noted with the uid and code -1 with none.
    auto loginListener = bridge->NewProxy(kMiLoginListener, [&](const std::string& method, const JavaArgs& args) {
        auto account = ObjectArg(args, 1);
        logins.push_back(method + ":" + std::to_string(IntArg(args, 0)) + ":" +
                         (account ? std::to_string(JavaAs<std::int64_t>(account->Get("uid"))) : "none"));
        return JavaValue{};
    });
    sdk->Call("miLogin", {activity, loginListener});
    bridge->XiaoMiGameCenter().FinishLogin(0);
    // The listener stays registered after its first answer, so a second outcome reaches it too.
    bridge->XiaoMiGameCenter().FinishLogin(-1);
    EXPECT_EQ(logins, (std::vector<std::string>{"finishLoginProcess:0:1000001", "finishLoginProcess:-1:none"}));

    EXPECT_FALSE(bridge->XiaoMiGameCenter().Exit(10001));  // no exit listener handed over yet
    sdk->Call("onUserAgreed", {activity});
    EXPECT_EQ(bridge->XiaoMiGameCenter().UserAgreedCount(), 1);
}

TEST(JavaBridge, TestsMayReplaceAStandInWithAScriptedClass) {
    HeadlessWorld hw;
    JavaBridge& bridge = JavaBridge::Current();
    // Registering a class under a name already in use replaces the old one as a whole. Methods the
    // new class lacks do not fall back to the earlier ones, which is why loginWx throws below.
    auto scripted = std::make_shared<JavaClass>(kWeChatClass);
    scripted->Static("isInstallWx", [](const JavaArgs&) -> JavaValue { return false; });
    bridge.Register(scripted);
    EXPECT_FALSE(bridge.CallStatic<bool>(kWeChatClass, "isInstallWx"));
    EXPECT_THROW(bridge.CallStatic(kWeChatClass, "loginWx"), JavaException);
    EXPECT_EQ(bridge.Calls().size(), 2u);  // failed calls are recorded too
}
