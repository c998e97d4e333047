// The store: offers, purchases with diamonds, and orders for diamond packs.
// Every price and amount comes from the server's own offers; the client's
// `diamond` field only names the offer.

#include "server/DailyCounter.h"
#include "server/Inventory.h"
#include "server/Orders.h"
#include "server/Reply.h"
#include "server/Route.h"
#include "server/Wallet.h"

#include <fmt/format.h>

namespace server {

namespace {

// The price is part of the counter's name, so each heart price has its own daily count: an offer
// at 20 diamonds counts under buy_health_20. Changing a price starts a new count, and two offers
// at one price would share theirs.
std::string HeartCounterName(const HeartOffer& offer) { return fmt::format("buy_health_{}", offer.diamond); }

// Stops at zero for when a limit is lowered below what was already bought: a limit of 3 with 5
// bought gives 0, not -2.
int HeartsLeftToday(RequestContext& c, const HeartOffer& offer) {
    const int bought = DailyCounter(c.db, c.userId, c.now, HeartCounterName(offer)).Count();
    return std::max(0, offer.dailyLimit - bought);
}

// The diamond count goes out as text, like the other *_number fields, while product_type stays a
// number; keep the types when adding fields.
Json PackRecord(const DiamondPack& pack) {
    const std::string diamonds = std::to_string(pack.diamonds);
    return Json{{"goods_id", pack.goodsId},   {"goods_name", pack.name},   {"price", pack.price},
                {"state", "1"},               {"apple_id", pack.appleId},  {"desc", pack.name},
                {"product_type", 0},          {"diamond_number", diamonds}, {"coin_number", "0"},
                {"health_number", "0"},       {"groupbuy_id", "0"},        {"upper_limit", "0"},
                {"limit_type", "0"}};
}

Json Goods(RequestContext& c) {
    Json packs = Json::array();
    for (const DiamondPack& pack : c.offers.packs) packs.push_back(PackRecord(pack));
    Json coins = Json::array();
    for (const CoinOffer& o : c.offers.coins) coins.push_back(Json{{"coin", o.coin}, {"diamond", o.diamond}});
    Json hearts = Json::array();
    for (const HeartOffer& o : c.offers.hearts) {
        // Here limit is what the caller may still buy today, not the offer's full daily limit, so
        // it shrinks with each purchase.
        hearts.push_back(Json{{"limit", HeartsLeftToday(c, o)}, {"diamond", o.diamond}, {"health", o.health}});
    }
    Json coupons = Json::array();
    for (const CouponOffer& o : c.offers.coupons) coupons.push_back(Json{{"number", o.number}, {"diamond", o.diamond}});
    return Json{{"goods", std::move(packs)},
                {"gifts", Json::array()},
                {"coins", std::move(coins)},
                {"health", std::move(hearts)},
                {"tiaozhanquan", std::move(coupons)}};
}

// The offer of a row whose price equals the posted `diamond`.
template <typename OfferT>
const OfferT& FindOffer(RequestContext& c, const std::vector<OfferT>& offers) {
    const int price = c.form.RequireInt("diamond");
    // The first match wins, so prices must differ within one list or the later offer can never be
    // bought. The result refers into the list itself and is not a copy.
    for (const OfferT& offer : offers) {
        if (offer.diamond == price) return offer;
    }
    throw Refusal("商品不存在");
}

// Turns a short balance into a refusal. The throw leaves the handler before it reaches Give or
// Save, so nothing of the purchase is stored.
void PayDiamonds(Wallet& wallet, int price) {
    if (!wallet.Pay(Currency::Diamonds, price)) throw Refusal("钻石不足");
}

Json BuyHealth(RequestContext& c) {
    const HeartOffer& offer = FindOffer(c, c.offers.hearts);
    // Checked before the wallet is touched, so a player at the limit is refused without paying.
    if (HeartsLeftToday(c, offer) <= 0) throw Refusal("今日购买次数已用完");
    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    PayDiamonds(wallet, offer.diamond);
    wallet.Give(Currency::Hearts, offer.health);
    wallet.Save();
    // Counted only after payment went through, so a refusal for lack of diamonds does not use up
    // one of the day's purchases. The name must be the one HeartsLeftToday reads.
    DailyCounter(c.db, c.userId, c.now, HeartCounterName(offer)).Increment();
    return nullptr;
}

// Works like BuyHealth but without a daily limit, so no counter is involved.
Json BuyCoin(RequestContext& c) {
    const CoinOffer& offer = FindOffer(c, c.offers.coins);
    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    PayDiamonds(wallet, offer.diamond);
    wallet.Give(Currency::Gold, offer.coin);
    wallet.Save();
    return nullptr;
}

Json BuyCoupon(RequestContext& c) {
    const CouponOffer& offer = FindOffer(c, c.offers.coupons);
    Wallet wallet(c.db, c.userId, c.now, c.settings.heartInterval);
    PayDiamonds(wallet, offer.diamond);
    // Coupons live in the inventory and not in the wallet, so the wallet is saved with the payment
    // alone and the coupons are added separately.
    wallet.Save();
    Inventory(c.db, c.userId).Add(kCouponKey, offer.number);
    return nullptr;
}

// Creates the order from the server's own pack, found by goods_id; the client's request supplies
// no price or amount.
Json SubmitOrder(RequestContext& c) {
    const DiamondPack* pack = c.offers.FindPack(c.form.Text("goods_id").value_or(""));
    if (pack == nullptr) throw Refusal("商品不存在");
    const Order order = Orders::Create(c.db, c.userId, *pack, c.now);
    // With autoPay the order is marked paid before the reply goes out, so the client needs no
    // further step. The reply has the same form either way.
    if (c.settings.autoPay) Orders::MarkPaid(c.db, order.paySn, c.now, c.settings.heartInterval);
    return Json{{"pay_sn", order.paySn}, {"order_url", c.baseUrl + "/app/pay/page?sn=" + order.paySn}};
}

// The caller's own order only; anyone else's reads as missing.
Order OwnOrder(RequestContext& c, const std::string& field) {
    const std::optional<Order> order = Orders::Find(c.db, c.form.Text(field).value_or(""));
    // The test for a missing order comes first, as order->userId may only be read when one was
    // found. Both cases give the same refusal, so the reply does not tell whether the number
    // exists.
    if (!order || order->userId != c.userId) throw Refusal("订单不存在");
    return *order;
}

// Reports the state as stored; it does not move the order along.
Json CheckOrder(RequestContext& c) { return Json{{"order_state", OwnOrder(c, "order_sn").state}}; }

Json AppleVerify(RequestContext& c) {
    // The ownership check comes before anything is marked paid, so a caller cannot complete
    // another player's order.
    const Order order = OwnOrder(c, "sn");
    if (c.form.Text("p").value_or("").empty()) throw Refusal("订单验证失败");
    // Already credited: answer success again without paying twice.
    Orders::MarkPaid(c.db, order.paySn, c.now, c.settings.heartInterval);
    return nullptr;
}

}  // namespace

void AddStoreRoutes(RouteList& routes) {
    routes.push_back({"/app/game/goods", true, Goods, Access::ReadFirst});
    routes.push_back({"/app/game/get_health", true, BuyHealth});
    routes.push_back({"/app/game/get_coin", true, BuyCoin});
    routes.push_back({"/app/game/get_coupon", true, BuyCoupon});
    routes.push_back({"/app/order/submit", true, SubmitOrder});
    // Goods and CheckOrder carry Access::ReadFirst; the handlers that change balances, counters or
    // orders leave that field at its default.
    routes.push_back({"/app/order/check_order", true, CheckOrder, Access::ReadFirst});
    routes.push_back({"/app/pay/apple_verify", true, AppleVerify});
}

}  // namespace server
