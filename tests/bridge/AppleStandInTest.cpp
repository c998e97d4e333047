/*
 * Checks how Apple sign-in and purchasing behave on a desktop, first with the default platform and
 * then with the platform set to iOS. Requests are made directly, and most answers arrive only when
 * the headless world runs a frame, so the tests issue calls, step frames and then compare what was
 * recorded. Sign-in answers land in a receiver object in the scene, while purchase results go
 * through a listener that writes them to a list of short strings. A test that needs iOS must set
 * the platform before its first request.
 */
#include "platform/bridge/AppleSignIn.h"
#include "platform/bridge/ApplePurchaseService.h"
#include "platform/bridge/BridgeNames.h"
#include "platform/bridge/DesktopUser.h"
#include "platform/services/Settings.h"
#include "tests/bridge/CallbackRecorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace engine::bridge;
using namespace kesh::test;

namespace {

class AppleStandIn : public ::testing::Test {
protected:
    // The receiver carries the object and method names the sign-in bridge calls, and one frame
    // runs before a test makes its first request.
    AppleStandIn() : receiver(AddReceiver(hw.World(), kAppleSignInObject, kAppleSignInCallback)) { hw.Frames(1); }

    void UseApplePlatform() { engine::Settings::Set("/device/platform", "ios"); }

    // Turns each callback into one line of text, so a single comparison checks both outcome and
    // order. Failure reasons appear as their enum numbers. The lambdas capture the fixture, so it
    // must outlive any frame that may call them.
    PurchaseListener Listener() {
        PurchaseListener l;
        l.onInitialized = [this] { events.push_back("initialized"); };
        l.onInitializeFailed = [this](InitializationFailure f) {
            events.push_back("init failed " + std::to_string(int(f)));
        };
        l.processPurchase = [this](const PurchasedProduct& p) {
            events.push_back("bought " + p.product.id);
            // Parsing here also checks the format: a receipt that is not valid JSON throws and
            // fails the test.
            receipts.push_back(nlohmann::json::parse(p.receipt));
            // Complete finishes the purchase, which is what puts its id in the store's Completed
            // list.
            return ProcessingResult::Complete;
        };
        l.onPurchaseFailed = [this](const PurchaseProduct& p, PurchaseFailure f) {
            events.push_back("failed " + p.id + " " + std::to_string(int(f)));
        };
        return l;
    }

    // Must stay declared before receiver: members are initialised in declaration order, and the
    // receiver is created inside this world.
    HeadlessWorld hw;
    CallbackRecorder& receiver;
    std::vector<std::string> events;
    std::vector<nlohmann::json> receipts;
};

}  // namespace

TEST_F(AppleStandIn, SignInIsNotAvailableOffApplePlatforms) {
    EXPECT_FALSE(AppleSignIn::Available());
    // Off Apple platforms the refusal is the return value itself; on them the return is empty and
    // the answer comes through the callback.
    auto answer = AppleSignIn::RequestAvailability();
    ASSERT_TRUE(answer);
    EXPECT_EQ(CallbackJson(*answer),
              R"({"FuncName":"iosLoginEnableResultCallback","result":false,"msg":"当前设备不是IOS"})");
    AppleSignIn::SignIn();
    // The iOS test has its answers after one frame, so two silent frames show that none is coming.
    hw.Frames(2);
    EXPECT_TRUE(receiver.arrivals.empty());
}

TEST_F(AppleStandIn, OnApplePlatformsThePlugInAnswersThroughTheCallback) {
    UseApplePlatform();
    EXPECT_FALSE(AppleSignIn::RequestAvailability());
    AppleSignIn::SignIn();
    hw.Frames(1);
    // One frame delivers both answers in the order of the requests, availability first.
    ASSERT_EQ(receiver.arrivals.size(), 2u);
    EXPECT_EQ(receiver.arrivals[0].text, R"({"FuncName":"iosLoginEnableResultCallback","result":true,"msg":""})");
    auto signIn = ParseCallback(receiver.arrivals[1].text);
    ASSERT_TRUE(signIn);
    EXPECT_EQ(signIn->funcName, "iosLoginResultCallback");
    auto user = nlohmann::json::parse(signIn->msg);
    EXPECT_EQ(user["userId"], AppleSignIn::DesktopUserId());
    EXPECT_EQ(user["strNickName"], DesktopUserName());
}

TEST_F(AppleStandIn, PurchasingIsUnavailableOffApplePlatforms) {
    auto& store = ApplePurchaseService::Current();
    store.Initialize({{"diamond_6", "Consumable"}}, Listener());
    store.InitiatePurchase("diamond_6");
    // Nothing may be reported from inside the calls themselves; both failures wait for the next
    // frame.
    EXPECT_TRUE(events.empty());
    hw.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"init failed 0", "failed diamond_6 0"}));
    EXPECT_FALSE(store.IsInitialized());
}

TEST_F(AppleStandIn, OnApplePlatformsPurchasesDeliverReceiptsOrFail) {
    UseApplePlatform();
    auto& store = ApplePurchaseService::Current();
    store.Initialize({{"diamond_6", "Consumable"}, {"diamond_68", "Consumable"}}, Listener());
    hw.Frames(1);
    ASSERT_TRUE(store.IsInitialized());
    store.InitiatePurchase("diamond_6");
    // Applies to one purchase only. diamond_6, requested earlier, still succeeds; diamond_68 fails
    // with 4; unknown_pack, which is not in the list given to Initialize, fails with its own
    // reason, 2.
    store.FailNextPurchase(PurchaseFailure::UserCancelled);
    store.InitiatePurchase("diamond_68");
    store.InitiatePurchase("unknown_pack");
    std::vector<std::string> deferred;
    store.SetDeferredListener([&](const PurchaseProduct& p) { deferred.push_back(p.id); });
    // The deferred purchase reaches only the deferred listener, so the second diamond_68 leaves no
    // line in events.
    store.DeferNextPurchase();
    store.InitiatePurchase("diamond_68");
    hw.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"initialized", "bought diamond_6", "failed diamond_68 4",
                                                "failed unknown_pack 2"}));
    EXPECT_EQ(deferred, std::vector<std::string>{"diamond_68"});
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0]["Store"], "AppleAppStore");
    EXPECT_FALSE(receipts[0]["Payload"].get<std::string>().empty());
    EXPECT_FALSE(receipts[0]["TransactionID"].get<std::string>().empty());
    EXPECT_EQ(store.Completed(), std::vector<std::string>{"diamond_6"});
}
