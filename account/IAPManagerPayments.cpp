// The store's orders and payments: the order request, the payment paths by
// platform and channel, the order check of the payment page and the results
// of Apple's store and the channel SDKs.

#include "account/BuildInfo.h"
#include "account/IAPManager.h"
#include "account/StoreReplies.h"
#include "account/XiaoMiModule.h"
#include "foundation/Channel.h"
#include "foundation/DataCollect.h"
#include "foundation/Net.h"
#include "platform/bridge/ApplePurchaseService.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/DeviceBrowser.h"
#include "platform/services/HttpForm.h"

#include <algorithm>

namespace Quon::Kesh {
namespace {

using engine::bridge::ApplePurchaseService;
using engine::bridge::ProcessingResult;

constexpr const char* kNetworkTitle = "网络错误";
constexpr const char* kRetryText = "网络错误导致异常,点击下方确认按钮重试!~";
constexpr const char* kSuccess = "购买成功!~";
// The first frame after a return to the app carries the whole absence; a
// frame counts for at most this much of the check's second.
constexpr float kLongestCountedFrame = 0.1f;

// Text that is not a JSON object gives none. processPurchase then sends nothing to the server and
// the purchase stays pending.
std::optional<IAPManager::AppleOrder> ReadReceipt(const std::string& receipt) {
    const auto j = engine::json::Parse(receipt);
    if (!j || !j->is_object()) return std::nullopt;
    IAPManager::AppleOrder order;
    engine::json::Field(*j, "Payload", order.Payload);
    engine::json::Field(*j, "TransactionID", order.TransactionID);
    return order;
}

}  // namespace

// ---------------------------------------------------------------- the order

void IAPManager::CreateOrder(const Goods& goods) {
    // The reply handler below keeps its own copy of the pack, because the one passed in is a local
    // of TouchCallBack and is gone when the reply arrives.
    engine::HttpForm form;
    form.Add("goods_id", goods.goods_id);
    Net::Post("/app/order/submit", std::move(form),
              Reply([goods](IAPManager& store, const std::string& text) { store.DealOrder(goods, text); }));
}

void IAPManager::DealOrder(const Goods& goods, const std::string& text) {
    StoreReplies::Log("/app/order/submit", text);
    const auto reply = StoreReplies::Read<OrderSubmitStruct>(text);
    switch (reply.code) {
        case 1:
            // Order number and pack are stored before any payment starts: the SDK callbacks and
            // Apple's listener do not carry them and read them from these two fields. The next
            // order overwrites both.
            nowBuyOrder = reply.data.pay_sn;
            nowBuyProduct = goods;
            if (isIOS) {
                // The cover stays up until DealAppleVerify or the purchase-failed callback takes
                // it down.
                ShowLoading(true);
                OnPurchaseClicked(goods);
            } else {
                PayByChannel(goods, reply.data);
            }
            return;
        case -1: GetWorld().LoadScene(LoginSceneName); return;
        case -200: Alert(kNetworkTitle, "网络错误导致异常!~"); return;
        default: Alert("提示", "订单生成失败,请稍后再试!~");
    }
}

void IAPManager::PayByChannel(const Goods& goods, const OrderSubmitDataStruct& order) {
    // A price of "6" becomes 600. Oppo takes it as a number and Vivo as text; the Xiaomi call gets
    // the product code and no amount.
    const int amount = AmountInFen(goods.price);
    // This is the number from BuildInfo, so the "/app/channel" setting can redirect the payment. A
    // number without a case of its own goes to the payment page.
    switch (static_cast<ChannelEnum>(BuildInfo::ChannelNumber())) {
        case ChannelEnum::QUON_ANDROID_OPPO:
            OppoModule::doSinglePay(goods.desc, goods.goods_name, amount, order.pay_sn);
            return;
        case ChannelEnum::QUON_ANDROID_VIVO:
            VivoModule::payWithoutLogin(order.pay_sn, std::to_string(amount), goods.goods_name, goods.desc,
                                        order.pay_sn);
            return;
        case ChannelEnum::QUON_ANDROID_XIAOMI:
            XiaoMiModule::repeatpay(goods.apple_id, 1, order.pay_sn, goods.desc);
            return;
        default:
            // DeviceBrowser takes only http(s) addresses and never uses a shell.
            if (!engine::DeviceBrowser::Current().OpenUrl(order.order_url)) {
                // The countdown is not started here: no page was opened, so there is no payment to
                // check.
                engine::Log::Error("IAPManager: the order's payment page is not an http(s) address");
                return;
            }
            // On a phone the app is suspended while the browser is in front:
            // the second is counted only while the app has focus.
            checkCountdown_ = kCheckAfterSeconds;
    }
}

// Focus and pause are kept apart, and Update counts only while the app has focus and is not
// paused.
void IAPManager::OnApplicationFocus(bool focused) { focused_ = focused; }
void IAPManager::OnApplicationPause(bool paused) { paused_ = paused; }

void IAPManager::Update(float dt) {
    // After half a minute in the browser the first frame may bring a dt of 30, yet it takes off
    // only 0.1 and leaves 0.9. The check therefore needs at least ten counted frames after the
    // page was opened.
    if (!checkCountdown_ || !focused_ || paused_) return;
    *checkCountdown_ -= std::min(dt, kLongestCountedFrame);
    if (*checkCountdown_ > 0) return;
    // Cleared before the request goes out, so the next frame does not send the check again.
    checkCountdown_.reset();
    check_order();
}

void IAPManager::check_order() {
    engine::HttpForm form;
    // Read when the request is made, so a retry asks about the latest order.
    form.Add("order_sn", nowBuyOrder);
    Net::Post("/app/order/check_order", std::move(form), Reply(&IAPManager::DealCheck));
}

void IAPManager::DealCheck(const std::string& text) {
    StoreReplies::Log("/app/order/check_order", text);
    const auto reply = StoreReplies::Read<CheckOrderStruct>(text);
    switch (reply.code) {
        case 1:
            if (isIOS) return;
            // Only "10" and "20" are answered; with any other state the player sees no message.
            if (reply.data.order_state == "10") Alert("提示", "购买失败,订单未支付!~");
            if (reply.data.order_state == "20") Alert("提示", kSuccess);
            return;
        case -1: GetWorld().LoadScene(LoginSceneName); return;
        // A retry sends the check at once, without a new countdown.
        case -200: {
            const engine::Ref<IAPManager> self(this);
            Alert(kNetworkTitle, kRetryText, [self] {
                if (IAPManager* store = self.TryGet()) store->check_order();
            });
            return;
        }
        default: Alert("异常错误", reply.msg);
    }
}

// ---------------------------------------------------------------- results to the opener

void IAPManager::ReportResult(bool ok, ProductsEnum product, const Goods& goods) {
    // Each callback is optional and is tested on its own, since an opener supplies just one of the
    // two kinds per call.
    if (BuyCallBack) BuyCallBack(ok, product);
    if (BuyCallBack2) BuyCallBack2(ok, goods);
}

// Shared end of the Oppo, Vivo and Xiaomi payments. The SDK's own message is shown only on
// failure, and the pack is the one DealOrder stored.
void IAPManager::SdkResult(bool ok, const std::string& failText) {
    Alert("提示", ok ? kSuccess : failText);
    ReportResult(ok, ProductsEnum::SixYuan, nowBuyProduct);
    // Only successful SDK payments are recorded, with the amount in hundredths: a pack at "30" is
    // passed on as 3000.
    if (ok) {
        DataCollect::Hall::chargeRMB(DataCollect::currencytype::Diamond, 0, DataCollect::consumptionresult::Success,
                                     AmountInFen(nowBuyProduct.price));
    }
}

void IAPManager::OppoCallBack(OppoModule::CallbackStruct res) {
    // Records with another FuncName are not payment results and are ignored.
    if (res.FuncName == "doSinglePay") SdkResult(res.result, res.msg);
}

void IAPManager::VivoCallBack(VivoModule::CallbackStruct res) {
    // Only this answer settles a purchase; an OrderNotification just shows its text and reports
    // nothing to the opener.
    if (res.FuncName == "checkOrderComplete") {
        SdkResult(res.result, res.msg);
    } else if (res.FuncName == "OrderNotification") {
        Alert("提示", res.msg);
    }
}

void IAPManager::PayCallBack(Events::ChannelSDK::CallbackStruct res) {
    // Only the Xiaomi build pays through this channel.
    if (BuildInfo::ChannelNumber() != static_cast<int>(ChannelEnum::QUON_ANDROID_XIAOMI)) return;
    SdkResult(res.result, res.msg);
}

// ---------------------------------------------------------------- Apple's store

void IAPManager::InitPurchase() {
    std::vector<engine::bridge::PurchaseProduct> catalogue;
    for (const Goods& goods : products) {
        // A product_type of 1 is sold as NonConsumable; every other value, including the default
        // 0, as Consumable.
        catalogue.push_back({goods.apple_id, goods.product_type == 1 ? "NonConsumable" : "Consumable"});
    }
    // The purchase service keeps these callbacks and may call them after the panel has closed, so
    // each one holds a Ref and checks it first.
    const engine::Ref<IAPManager> self(this);
    engine::bridge::PurchaseListener listener;
    listener.onInitialized = [self] {
        IAPManager* store = self.TryGet();
        if (!store) return;
        ApplePurchaseService::Current().SetDeferredListener([self](const engine::bridge::PurchaseProduct&) {
            if (IAPManager* s = self.TryGet()) s->OnDeferred();
        });
        // OnPurchaseClicked starts a purchase only in this state; the cover raised in Awake goes
        // down together with the change.
        store->initStatus = InitStatus::Success;
        store->ShowLoading(false);
    };
    listener.onInitializeFailed = [self](engine::bridge::InitializationFailure) {
        IAPManager* store = self.TryGet();
        if (!store) return;
        store->initStatus = InitStatus::Fail;
        store->ShowLoading(false);
        store->Alert("提示", "内购初始化失败!~", [self] {
            if (IAPManager* s = self.TryGet()) s->ClosePanel();
        });
    };
    listener.processPurchase = [self](const engine::bridge::PurchasedProduct& bought) {
        IAPManager* store = self.TryGet();
        const auto receipt = ReadReceipt(bought.receipt);
        // With the store closed or the receipt unreadable no check is sent, and the Pending answer
        // below leaves the purchase open.
        if (store && receipt) {
            store->DealAppleVerifyStart(receipt->Payload, bought.product.id);
        }
        // Finished only once the server has given a definite answer: a lost
        // reply must not lose a paid purchase.
        return ProcessingResult::Pending;
    };
    listener.onPurchaseFailed = [self](const engine::bridge::PurchaseProduct&, engine::bridge::PurchaseFailure) {
        IAPManager* store = self.TryGet();
        if (!store) return;
        store->Alert("提示", "购买失败!~");
        store->ReportResult(false, ProductsEnum::SixtyEightYuan, store->nowBuyProduct);
        store->ShowLoading(false);
    };
    ApplePurchaseService::Current().Initialize(std::move(catalogue), std::move(listener));
}

void IAPManager::DealAppleVerifyStart(const std::string& payload, const std::string& productId) {
    // Must be set before CheckAppleOrder, which copies it into its reply handler.
    pendingAppleProduct_ = productId;
    CheckAppleOrder(payload, nowBuyOrder, nowBuyProduct);
}

void IAPManager::OnDeferred() {
    const engine::Ref<IAPManager> self(this);
    // Confirming closes a panel; a store in OnlyScript mode stays where it is.
    Alert("提示", "网络连接不不稳,请稍后再试!~", [self] {
        if (IAPManager* s = self.TryGet()) s->ClosePanel();
    });
}

void IAPManager::OnPurchaseClicked(const Goods& goods) {
    if (!isIOS) return;
    // Until initialization has succeeded no purchase is started, and the player gets an alert
    // instead, although the order already exists on the server.
    if (initStatus == InitStatus::Success) {
        ApplePurchaseService::Current().InitiatePurchase(goods.apple_id);
        return;
    }
    const engine::Ref<IAPManager> self(this);
    Alert("提示", "购买失败,初始化未成功!~", [self] {
        if (IAPManager* s = self.TryGet()) s->ClosePanel();
    });
}

void IAPManager::CheckAppleOrder(const std::string& p, const std::string& sn, const Goods& goods) {
    engine::HttpForm form;
    // Only the receipt's payload and the order number are sent. The pack and product id travel in
    // the closure, so a later purchase that changes the fields cannot alter which product this
    // reply confirms.
    form.Add("p", p).Add("sn", sn);
    Net::Post("/app/pay/apple_verify", std::move(form),
              Reply([p, sn, goods, product = pendingAppleProduct_](IAPManager& store, const std::string& text) {
                  store.DealAppleVerify(p, sn, goods, product, text);
              }));
}

void IAPManager::DealAppleVerify(const std::string& p, const std::string& sn, const Goods& goods,
                                 const std::string& productId, const std::string& text) {
    StoreReplies::Log("/app/pay/apple_verify", text);
    const auto reply = StoreReplies::Read<OrderSubmitStruct>(text);
    // This return comes before the confirmation, because a lost reply says nothing about the
    // receipt.
    if (reply.code == -200) {
        // The purchase stays pending and the cover stays up until the player retries.
        const engine::Ref<IAPManager> self(this);
        Alert(kNetworkTitle, kRetryText, [self, p, sn, goods, productId] {
            IAPManager* store = self.TryGet();
            if (!store) return;
            // Put back because CheckAppleOrder takes the product id from this field, which another
            // purchase may have changed while the alert was open.
            store->pendingAppleProduct_ = productId;
            store->CheckAppleOrder(p, sn, goods);
        });
        return;
    }
    // 1 and 0 are the server's definite word on the receipt.
    if ((reply.code == 1 || reply.code == 0) && !productId.empty()) {
        // A refused receipt (0) finishes the purchase just as an accepted one does. Under any
        // other code it stays pending, and an empty id names no purchase to confirm.
        ApplePurchaseService::Current().ConfirmPendingPurchase(productId);
    }
    if (reply.code == 1) {
        Alert("提示", kSuccess);
        ReportResult(true, ProductsEnum::SixYuan, goods);
        DataCollect::Hall::chargeRMB(DataCollect::currencytype::Diamond, 0, DataCollect::consumptionresult::Success,
                                     AmountInFen(goods.price));
    } else if (reply.code == 0) {
        Alert("提示", "购买失败!~订单验证失败!~");
        // Unlike the SDK payments, a refused Apple receipt is recorded too, as a failure with the
        // pack's amount.
        DataCollect::Hall::chargeRMB(DataCollect::currencytype::Diamond, 0, DataCollect::consumptionresult::Fail,
                                     AmountInFen(goods.price));
        ReportResult(false, ProductsEnum::SixYuan, goods);
    } else {
        // Covers every remaining code, -1 included: the opener hears of a failure, but no charge
        // is recorded and the purchase is not confirmed.
        Alert("提示", "购买失败!~异常错误导致失败!~");
        ReportResult(false, ProductsEnum::SixYuan, goods);
    }
    // Takes down the cover that DealOrder raised; the network-error path has returned earlier and
    // keeps it.
    ShowLoading(false);
}

}  // namespace Quon::Kesh
