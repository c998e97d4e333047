/*
 * Tests how the WeChat layer answers login, share and start-up calls made through the Java bridge.
 * The outcome of a login or share comes from the settings, and the answer arrives at the next
 * frame as JSON text on a named object, where the receiver stores it with its frame number. The
 * table tests share one world across their cases, so each round sets the settings, clears the
 * receiver, makes the call and runs one frame.
 */
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/DesktopUser.h"
#include "platform/bridge/JavaBridge.h"
#include "platform/services/Settings.h"
#include "tests/bridge/CallbackRecorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace engine::bridge;
using namespace kesh::test;

namespace {

class WeChatStandIn : public ::testing::Test {
protected:
    // Running one frame here puts the receiver through a frame before a test makes its first call.
    WeChatStandIn() : receiver(AddReceiver(hw.World(), kWeChatObject, kWeChatCallback)) { hw.Frames(1); }

    bool Call(const char* method, const JavaArgs& args = {}) {
        return JavaBridge::Current().CallStatic<bool>(kWeChatClass, method, args);
    }

    // Must stay above receiver: members are initialised in the order they are declared, and the
    // receiver is created in this world.
    HeadlessWorld hw;
    CallbackRecorder& receiver;
};

}  // namespace

TEST_F(WeChatStandIn, LoginAnswersWithTheLoginCodeAtTheNextFrame) {
    struct Case {
        bool installed;
        const char* configuredCode;
        std::string answer;
    };
    // An empty configured code falls back to desk- plus the desktop user name, so a user called
    // ann would get desk-ann. When the app is not installed, the configured code is ignored and
    // the message gives the reason instead.
    const Case cases[] = {
        {true, "", R"({"FuncName":"wxLoginResultCallback","result":true,"msg":"desk-)" + DesktopUserName() + "\"}"},
        {true, "code-42", R"({"FuncName":"wxLoginResultCallback","result":true,"msg":"code-42"})"},
        {false, "code-42", R"({"FuncName":"wxLoginResultCallback","result":false,"msg":"WeChat is not installed"})"},
    };
    for (const Case& c : cases) {
        engine::Settings::Set("/wechat/installed", c.installed);
        engine::Settings::Set("/wechat/login_code", c.configuredCode);
        receiver.arrivals.clear();
        EXPECT_EQ(Call("isInstallWx"), c.installed);
        Call("loginWx");
        EXPECT_TRUE(receiver.arrivals.empty());
        // Frames keep counting across the cases, so the expected number is relative: a login asked
        // for at frame 5 must be answered in frame 6.
        const long long asked = engine::Time::FrameCount();
        hw.Frames(1);
        ASSERT_EQ(receiver.arrivals.size(), 1u);
        EXPECT_EQ(receiver.arrivals[0].text, c.answer);
        EXPECT_EQ(receiver.arrivals[0].frame, asked + 1);
    }
}

TEST_F(WeChatStandIn, SharesAnswerWithTheConfiguredResult) {
    struct Case {
        int shareResult;
        const char* method;
        JavaArgs args;
        std::string answer;
    };
    // A share result of 0 means success with an empty message; the -2 row must fail and repeat the
    // number in its message.
    const Case cases[] = {
        {0, "shareUrlWx", {std::string("https://x.example/s"), std::string("t"), std::string("d"), std::int32_t{0}},
         R"({"FuncName":"wxShareResultCallback","result":true,"msg":""})"},
        {0, "shareTextWx", {std::string("hello"), std::int32_t{1}},
         R"({"FuncName":"wxShareResultCallback","result":true,"msg":""})"},
        {-2, "shareImageWx", {std::string("/data/shareImageWx.png"), std::int32_t{0}},
         R"({"FuncName":"wxShareResultCallback","result":false,"msg":"share failed: -2"})"},
    };
    for (const Case& c : cases) {
        engine::Settings::Set("/wechat/share_result", c.shareResult);
        receiver.arrivals.clear();
        // The call returns true even in the row whose share fails; only the callback tells the
        // outcome.
        EXPECT_TRUE(Call(c.method, c.args));
        hw.Frames(1);
        ASSERT_EQ(receiver.arrivals.size(), 1u) << c.method;
        EXPECT_EQ(receiver.arrivals[0].text, c.answer) << c.method;
    }
}

TEST_F(WeChatStandIn, StartingNeverLogsTheSecret) {
    // The id is expected in the log to show that initWx does write something there; without that
    // check, a missing secret would prove nothing. The secret goes in as a Java string object, so
    // that form must stay out of the log as well.
    EXPECT_TRUE(Call("initWx", {std::string("wx0123456789abcdef"), JavaBridge::Current().NewString("s3cr3t-value")}));
    EXPECT_TRUE(hw.Log().Contains("wx0123456789abcdef"));
    EXPECT_FALSE(hw.Log().Contains("s3cr3t-value"));
}
