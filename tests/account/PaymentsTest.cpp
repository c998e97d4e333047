// Orders and payments from a tap on a pack: the payment page and its order
// check (counted in time the app is in front), the channel SDK branches and
// their results, and Apple's store with the server's receipt check.

#include "account/Events.h"
#include "account/OppoModule.h"
#include "account/VivoModule.h"
#include "account/XiaoMiModule.h"
#include "platform/bridge/ApplePurchaseService.h"
#include "platform/services/DeviceBrowser.h"
#include "platform/services/Settings.h"
#include "tests/account/StoreFixture.h"

#include <gmock/gmock.h>

using Quon::Kesh::Events;
using Quon::Kesh::IAPManager;
using Quon::Kesh::OppoModule;
using Quon::Kesh::VivoModule;
using Quon::Kesh::XiaoMiModule;
using namespace kesh::test;
using ::testing::ElementsAre;
using Product = IAPManager::ProductsEnum;

namespace {

// Every order reply in these tests carries a page address, the SDK and Apple ones included, so an
// empty Opened() there shows that the page was passed over and not that none was offered.
constexpr const char* kPageUrl = "http://127.0.0.1:8080/app/pay/page?sn=P1";

class WebPayment : public StoreFixture {
protected:
    // Taps the first pack (6 yuan) and answers the order with `url`.
    void Order(const std::string& url = kPageUrl) {
        OpenStoreWith(ThreePacks());
        // The half second lets the panel come to the front; the slot's button can be tapped only
        // then.
        hw.Seconds(0.5f);
        // ASSERT_TRUE returns from this helper alone, so after a failed tap the calling test still
        // runs on and fails at its own checks.
        ASSERT_TRUE(TapSlot(1));
        Answer("/app/order/submit", OrderReply("P1", url));
    }
    const std::vector<std::string>& Opened() { return engine::DeviceBrowser::Current().Opened(); }
};

}  // namespace

TEST_F(WebPayment, ThePageOpensAndTheOrderIsCheckedAfterOneSecondInFront) {
    Order();
    EXPECT_EQ(LastBody("/app/order/submit"), "goods_id=g6");
    EXPECT_THAT(Opened(), ElementsAre(kPageUrl));
    // 0.8 s is still short of the second and 0.3 s more makes 1.1 s, just past it. The check is
    // left unanswered, and 3 further seconds must not send another.
    hw.Seconds(0.8f);
    EXPECT_EQ(Sent("/app/order/check_order"), 0u);
    hw.Seconds(0.3f);
    EXPECT_EQ(Sent("/app/order/check_order"), 1u);
    EXPECT_EQ(LastBody("/app/order/check_order"), "order_sn=P1");
    hw.Seconds(3.0f);
    EXPECT_EQ(Sent("/app/order/check_order"), 1u) << "checked once";
}

TEST_F(WebPayment, TimeAwayFromTheAppDoesNotCount) {
    Order();
    // Half of the second is used up before the app goes away; the other half is left for after the
    // return.
    hw.Seconds(0.5f);
    // Lost focus and pause are tried one after the other: first 30 s without focus, then 30 s
    // paused with focus back. Either state alone has to stop the count.
    hw.World().SetFocus(false);
    hw.Seconds(30.0f);
    hw.World().SetPaused(true);
    hw.World().SetFocus(true);
    hw.Seconds(30.0f);
    EXPECT_EQ(Sent("/app/order/check_order"), 0u) << "still paying in the browser";
    hw.World().SetPaused(false);
    // The first frame back carries the whole absence; it counts as one short frame.
    hw.World().AdvanceFrames(1, 20.0f);
    EXPECT_EQ(Sent("/app/order/check_order"), 0u);
    // 0.5 s from before, the one short frame and this 0.5 s together complete the second. Had the
    // absence been dropped along with the earlier half, the check would still be waiting here.
    hw.Seconds(0.5f);
    EXPECT_EQ(Sent("/app/order/check_order"), 1u);
}

TEST_F(WebPayment, TheOrdersStateGivesTheAlertAndNoCallback) {
    struct Case {
        std::string state, text;
    };
    for (const Case& c : {Case{"10", "购买失败,订单未支付!~"}, Case{"20", "购买成功!~"}, Case{"30", "<none>"}}) {
        Order();
        hw.Seconds(1.1f);
        Answer("/app/order/check_order", StateReply(c.state));
        EXPECT_EQ(TextAt(kAlertText), c.text) << c.state;
        // State 30 leaves no alert, hence the null test. Alert and panel both go before the next
        // round, because Order opens a new store and TextAt finds the alert by its path, where an
        // old one could answer for the new.
        if (engine::Node* alert = canvas->Find("Alert")) hw.World().Destroy(*alert);
        if (engine::Node* panel = canvas->Find("pubstoreMenu")) hw.World().Destroy(*panel);
        hw.Frames(1);
    }
    EXPECT_TRUE(results.empty()) << "the web path reports in alerts only";
}

TEST_F(WebPayment, AFailedCheckRetriesOnTheButtonAndAnExpiredOneGoesToLogin) {
    Order();
    hw.Seconds(1.1f);
    // A lost reply says nothing about the order, so the button sends the same check again with the
    // same order number. The second check is then answered with -1, which leads to the Login scene
    // instead of another alert.
    FailRequest("/app/order/check_order");
    EXPECT_EQ(TextAt(kAlertText), "网络错误导致异常,点击下方确认按钮重试!~");
    ASSERT_TRUE(PressAlert());
    hw.Frames(1);
    EXPECT_EQ(Sent("/app/order/check_order"), 2u);
    EXPECT_EQ(LastBody("/app/order/check_order"), "order_sn=P1");
    Answer("/app/order/check_order", CodeReply(-1));
    EXPECT_EQ(hw.World().ActiveScene(), "Login");
}

TEST_F(WebPayment, AClosedStoreChecksNothing) {
    Order();
    // The exit button is tapped before the second is up, so the wait for the check has to end with
    // the panel. The 2 s that follow would otherwise be enough to send it.
    ASSERT_TRUE(ui.Tap(std::string(kPage) + "/exitBtn"));
    hw.Seconds(2.0f);
    EXPECT_EQ(Sent("/app/order/check_order"), 0u);
}

TEST_F(WebPayment, OnlyAnHttpOrHttpsPageIsOpened) {
    // The third address starts like a good one and is refused for what follows the host and path,
    // so testing the prefix is not enough. The fifth has a scheme but no host, and the last is
    // empty.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "http://host/pay; rm -rf ~", "ftp://host/x",
                            "https://", ""}) {
        Order(url);
        // Without a page there is nothing to wait for: 2 s is twice the delay, and still no check
        // may go out.
        hw.Seconds(2.0f);
        EXPECT_TRUE(Opened().empty()) << url;
        EXPECT_EQ(Sent("/app/order/check_order"), 0u) << url;
        // Find is dereferenced without a test, so this also relies on the panel staying open after
        // a refused address.
        hw.World().Destroy(*canvas->Find("pubstoreMenu"));
        hw.Frames(1);
    }
}

TEST_F(WebPayment, OrderFailuresAreOnlyReported) {
    struct Case {
        int code;
        std::string title, text;
    };
    // Code 0 is the server declining the order, -200 a network error; they differ in title as well
    // as text.
    for (const Case& c : {Case{0, "提示", "订单生成失败,请稍后再试!~"}, Case{-200, "网络错误", "网络错误导致异常!~"}}) {
        OpenStoreWith(ThreePacks());
        hw.Seconds(0.5f);
        // Sent counts over the whole test, so the second round starts at 1. Comparing with the
        // count before the tap keeps the rounds apart.
        const size_t before = Sent("/app/order/submit");
        ASSERT_TRUE(TapSlot(1));
        Answer("/app/order/submit", CodeReply(c.code));
        EXPECT_EQ(TextAt(kAlertTitle), c.title);
        EXPECT_EQ(TextAt(kAlertText), c.text);
        // Unlike the alert of a failed order check, this button must not repeat the request: a
        // second submit could create a second order.
        ASSERT_TRUE(PressAlert());
        hw.Seconds(2.0f);
        EXPECT_EQ(Sent("/app/order/submit"), before + 1) << "no retry";
        EXPECT_TRUE(Opened().empty());
        hw.World().Destroy(*canvas->Find("pubstoreMenu"));
        hw.Frames(1);
    }
}

TEST_F(WebPayment, AnExpiredLoginWhileOrderingGoesToLogin) {
    OpenStoreWith(ThreePacks());
    hw.Seconds(0.5f);
    ASSERT_TRUE(TapSlot(1));
    // Code -1 is handled as in the order check: the player is taken to Login.
    Answer("/app/order/submit", CodeReply(-1));
    EXPECT_EQ(hw.World().ActiveScene(), "Login");
}

// The Oppo, Vivo and Xiaomi builds pay through their SDKs.
class ChannelPayment : public StoreFixture {
protected:
    void OrderIn(int channel, const std::string& price = "1.05") {
        // The channel is set before the store opens, so the store and the order both see the same
        // build. The tests use 3 for Oppo, 4 for Vivo and 7 for Xiaomi.
        engine::Settings::Set("/app/channel", channel);
        OpenStoreWith(GoodsReply({Pack("g1", price, "10钻石")}));
        hw.Seconds(0.5f);
        ASSERT_TRUE(TapSlot(1));
        Answer("/app/order/submit", OrderReply("P9", kPageUrl));
    }
};

TEST_F(ChannelPayment, TheVivoBuildPaysTheRoundedAmountThroughTheSdk) {
    OrderIn(4);
    const auto calls = Bridge().CallsTo(engine::bridge::kVivoClass, "payWithoutLogin");
    ASSERT_EQ(calls.size(), 1u);
    std::vector<std::string> args;
    // The bridge arguments are turned into text one by one so that a single matcher can check
    // their number, order and values.
    for (size_t i = 0; i < calls[0].args.size(); ++i) args.push_back(engine::bridge::TextArg(calls[0].args, i));
    // The amount is the price times 100: 1.05 becomes 105. In single precision 1.05 * 100 falls
    // just below 105, so cutting off the fraction instead of rounding would give 104. Pack uses
    // one text for both name and description, so the two middle arguments look alike here and
    // swapping them would go unnoticed. The order number stands first and last.
    EXPECT_THAT(args, ElementsAre("P9", "105", "10钻石", "10钻石", "P9"));
    EXPECT_TRUE(engine::DeviceBrowser::Current().Opened().empty());
    // The SDK's callback settles the order, so the timed check of the web path must not run as
    // well.
    hw.Seconds(2.0f);
    EXPECT_EQ(Sent("/app/order/check_order"), 0u);
}

TEST_F(ChannelPayment, TheOppoAndXiaomiBuildsOpenNoPage) {
    for (int channel : {3, 7}) {
        OrderIn(channel);
        hw.Seconds(2.0f);
        EXPECT_TRUE(engine::DeviceBrowser::Current().Opened().empty()) << channel;
        EXPECT_EQ(Sent("/app/order/check_order"), 0u) << channel;
        hw.World().Destroy(*canvas->Find("pubstoreMenu"));
        hw.Frames(1);
    }
}

TEST_F(ChannelPayment, OppoSinglePayResultsReachTheOpenerOthersAreIgnored) {
    OrderIn(3);
    // The result says success but names another function; FuncName has to be matched before the
    // result is looked at.
    Events::OppoSDK::CallBackEvent.Emit(OppoModule::CallbackStruct{"doPay", true, "x"});
    hw.Frames(1);
    EXPECT_TRUE(results.empty());
    Events::OppoSDK::CallBackEvent.Emit(OppoModule::CallbackStruct{"doSinglePay", false, "支付取消"});
    hw.Frames(1);
    EXPECT_EQ(TextAt(kAlertText), "支付取消");
    // SixYuan is expected although this pack costs 1.05, so the reported product cannot be read as
    // the price paid.
    EXPECT_THAT(results, ElementsAre(std::pair{false, Product::SixYuan}));
}

TEST_F(ChannelPayment, VivoCompletionReportsAndANotificationOnlyAlerts) {
    OrderIn(4);
    // A notification tells the player about an order still in progress, so the opener must hear
    // nothing yet, even though its result is true.
    Events::VivoSDK::CallBackEvent.Emit(VivoModule::CallbackStruct{"OrderNotification", true, "订单处理中"});
    hw.Frames(1);
    EXPECT_EQ(TextAt(kAlertText), "订单处理中");
    EXPECT_TRUE(results.empty());
    // The first alert is removed so that the next TextAt can only read the one raised by the
    // completion.
    hw.World().Destroy(*canvas->Find("Alert"));
    Events::VivoSDK::CallBackEvent.Emit(VivoModule::CallbackStruct{"checkOrderComplete", true, ""});
    hw.Frames(1);
    EXPECT_EQ(TextAt(kAlertText), "购买成功!~");
    EXPECT_THAT(results, ElementsAre(std::pair{true, Product::SixYuan}));
}

TEST_F(ChannelPayment, XiaomiPayCodesInTheXiaomiBuild) {
    struct Case {
        int code;
        bool ok;
        std::string text, line;
    };
    // Only 0 counts as success. -18004 and -12 both mean cancelled and share text and log line; a
    // repeated purchase is reported to the opener as a failure.
    const Case cases[] = {
        {0, true, "购买成功!~", "购买成功，可以发货"},     {-18005, false, "重复购买!~", "重复购买"},
        {-18004, false, "购买取消!~", "购买取消，不要发货"}, {-12, false, "购买取消!~", "购买取消，不要发货"},
        {-1, false, "购买失败!~", "购买失败，不要发货"},
    };
    // One order serves all five codes, so each result is reported against the same open store.
    // Clearing results and destroying the alert in every round keeps one code from passing on what
    // the last one left.
    OrderIn(7);
    XiaoMiModule::MyPayCallback pay;
    for (const Case& c : cases) {
        results.clear();
        pay.FinishPayProcess(c.code);
        hw.Frames(1);
        EXPECT_EQ(TextAt(kAlertText), c.text) << c.code;
        EXPECT_THAT(results, ElementsAre(std::pair{c.ok, Product::SixYuan})) << c.code;
        EXPECT_TRUE(Logged(c.line)) << c.code;
        hw.World().Destroy(*canvas->Find("Alert"));
        hw.Frames(1);
    }
}

TEST_F(ChannelPayment, AXiaomiResultInAnotherBuildIsIgnored) {
    OrderIn(6);
    // The result arrives by both routes, the pay callback object and the JSON message. Both report
    // success, so a build check missing on either would show up as an alert or a result.
    XiaoMiModule::MyPayCallback().FinishPayProcess(0);
    XiaoMiModule::XiaoMiCallback(R"({"FuncName":"XiaoMiPay","result":true,"msg":"购买成功!~"})");
    hw.Frames(2);
    EXPECT_EQ(canvas->Find("Alert"), nullptr);
    EXPECT_TRUE(results.empty());
}

// Apple's store: the stand-in purchase service behind the "is Apple" setting.
class ApplePayment : public StoreFixture {
protected:
    // The platform is set in the constructor because the store must already find an Apple device
    // when it is made.
    ApplePayment() { engine::Settings::Set("/device/platform", "ios"); }
    engine::bridge::ApplePurchaseService& Service() { return engine::bridge::ApplePurchaseService::Current(); }
    bool CoverUp() { return Shown("Canvas/pubstoreMenu/IAP_loading"); }

    // Opens the store (the service starts once the packs are known) and buys pack 1.
    void Buy() {
        OpenStore();
        ASSERT_TRUE(CoverUp()) << "covered until the service reports";
        Answer("/app/game/goods", ThreePacks());
        // These frames give the service time to start and report. Only then does the cover lift
        // and let the tap on the slot through.
        hw.Frames(2);
        ASSERT_EQ(Store()->initStatus, IAPManager::InitStatus::Success);
        ASSERT_FALSE(CoverUp());
        hw.Seconds(0.5f);
        ASSERT_TRUE(TapSlot(1));
        Answer("/app/order/submit", OrderReply("P7", kPageUrl));
        // The order reply starts the purchase; two more frames bring it to the point where the
        // receipt has gone to the server.
        hw.Frames(2);
    }
};

TEST_F(ApplePayment, APurchaseStaysPendingUntilTheServerHasVerifiedIt) {
    Buy();
    EXPECT_TRUE(engine::DeviceBrowser::Current().Opened().empty());
    // The store product is the pack's apple_id, which Pack builds from the goods id: g6 gives
    // com.kesh.g6.
    EXPECT_THAT(Service().Pending(), ElementsAre("com.kesh.g6"));
    EXPECT_TRUE(CoverUp());
    ASSERT_EQ(Sent("/app/pay/apple_verify"), 1u);
    EXPECT_THAT(LastBody("/app/pay/apple_verify"), ::testing::EndsWith("&sn=P7"));

    // The player may have paid already, so a lost reply must leave the purchase pending and the
    // cover up until the server has answered.
    FailRequest("/app/pay/apple_verify");
    EXPECT_EQ(TextAt(kAlertText), "网络错误导致异常,点击下方确认按钮重试!~");
    EXPECT_THAT(Service().Pending(), ElementsAre("com.kesh.g6")) << "a lost reply loses no purchase";
    EXPECT_TRUE(Service().Completed().empty());
    EXPECT_TRUE(CoverUp());
    const std::string firstBody = LastBody("/app/pay/apple_verify");
    ASSERT_TRUE(PressAlert());
    hw.Frames(1);
    ASSERT_EQ(Sent("/app/pay/apple_verify"), 2u);
    // The retry has to send the very same body, so the server is asked about the same purchase and
    // the same order again.
    EXPECT_EQ(LastBody("/app/pay/apple_verify"), firstBody);

    // Code 1 is the server's confirmation. Only now is the purchase completed with the service,
    // the cover lifted and the opener told, once.
    Answer("/app/pay/apple_verify", CodeReply(1));
    EXPECT_EQ(TextAt(kAlertText), "购买成功!~");
    EXPECT_THAT(Service().Completed(), ElementsAre("com.kesh.g6"));
    EXPECT_TRUE(Service().Pending().empty());
    EXPECT_FALSE(CoverUp());
    EXPECT_THAT(results, ElementsAre(std::pair{true, Product::SixYuan}));
}

TEST_F(ApplePayment, ARefusedReceiptEndsThePurchaseAsFailed) {
    Buy();
    Answer("/app/pay/apple_verify", CodeReply(0));
    EXPECT_EQ(TextAt(kAlertText), "购买失败!~订单验证失败!~");
    // Code 0 is a definite answer, so the purchase is completed although it failed; left pending,
    // it would remain unfinished with the service.
    EXPECT_THAT(Service().Completed(), ElementsAre("com.kesh.g6"));
    EXPECT_FALSE(CoverUp());
    EXPECT_THAT(results, ElementsAre(std::pair{false, Product::SixYuan}));
}

TEST_F(ApplePayment, AnUnknownVerifyCodeKeepsThePurchasePending) {
    Buy();
    // 5 is neither the confirmation 1 nor the refusal 0. The opener hears of a failure, yet the
    // purchase is not completed, so reporting and completing must stay separate steps.
    Answer("/app/pay/apple_verify", CodeReply(5));
    EXPECT_EQ(TextAt(kAlertText), "购买失败!~异常错误导致失败!~");
    EXPECT_THAT(Service().Pending(), ElementsAre("com.kesh.g6")) << "no definite answer";
    EXPECT_THAT(results, ElementsAre(std::pair{false, Product::SixYuan}));
}

TEST_F(ApplePayment, AFailedPurchaseReportsTheOtherProduct) {
    OpenStoreWith(ThreePacks());
    hw.Frames(2);
    // The failure is scripted before the order reply, since the reply starts the purchase. Buy
    // cannot be used here because it runs straight through to a successful one.
    Service().FailNextPurchase(engine::bridge::PurchaseFailure::UserCancelled);
    hw.Seconds(0.5f);
    ASSERT_TRUE(TapSlot(1));
    Answer("/app/order/submit", OrderReply("P7", kPageUrl));
    hw.Frames(2);
    EXPECT_EQ(TextAt(kAlertText), "购买失败!~");
    // The first slot was tapped, but a failed purchase is expected to carry SixtyEightYuan, while
    // one that reached verification carries SixYuan.
    EXPECT_THAT(results, ElementsAre(std::pair{false, Product::SixtyEightYuan}));
    EXPECT_FALSE(CoverUp());
    // A failed purchase has no receipt, so there is nothing to send to the server.
    EXPECT_EQ(Sent("/app/pay/apple_verify"), 0u);
}

TEST_F(ApplePayment, ADeferredPurchaseAlertsAndItsButtonClosesThePanel) {
    OpenStoreWith(ThreePacks());
    hw.Frames(2);
    Service().DeferNextPurchase();
    hw.Seconds(0.5f);
    ASSERT_TRUE(TapSlot(1));
    Answer("/app/order/submit", OrderReply("P7", kPageUrl));
    hw.Frames(2);
    EXPECT_EQ(TextAt(kAlertText), "网络连接不不稳,请稍后再试!~");
    // With the outcome still open, the button leaves the store instead of retrying.
    ASSERT_TRUE(PressAlert());
    hw.Frames(1);
    EXPECT_EQ(canvas->Find("pubstoreMenu"), nullptr);
}

TEST_F(ApplePayment, AServiceThatCannotStartAlertsAndRefusesPurchases) {
    // Opened without the goods, so that the platform can change in between: the service starts
    // only once the packs are known.
    OpenStore();
    // The store was made on an Apple platform; the service finds no Apple store.
    engine::Settings::Set("/device/platform", "android");
    Answer("/app/game/goods", ThreePacks());
    hw.Frames(2);
    EXPECT_EQ(Store()->initStatus, IAPManager::InitStatus::Fail);
    EXPECT_EQ(TextAt(kAlertText), "内购初始化失败!~");
    // The cover has to lift on failure too, or the player would be stuck behind it.
    EXPECT_FALSE(CoverUp());
    ASSERT_TRUE(PressAlert());
    hw.Frames(1);
    EXPECT_EQ(canvas->Find("pubstoreMenu"), nullptr);
}
