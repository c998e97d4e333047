/*
 * Keeps diamond orders in the orders table and turns a payment into diamonds. Create copies price
 * and diamonds from the pack, and MarkPaid credits that stored copy through Wallet, so later
 * changes to the offers do not alter an open order.
 */
#include "server/Orders.h"

#include "server/LocalTime.h"
#include "server/SecureRandom.h"
#include "server/Wallet.h"

namespace server {

Order Orders::Create(Database& db, std::int64_t userId, const DiamondPack& pack, std::int64_t now) {
    Order order;
    // The order number is also the payment page's only key, so it carries
    // 16 random digits rather than a guessable count.
    do {
        // P, 14 digits of local time and 16 random ones make 31 characters; a number already in
        // the table is drawn again.
        order.paySn = "P" + LocalStamp(now) + RandomDigits(16);
    } while (Find(db, order.paySn));
    order.userId = userId;
    order.goodsId = pack.goodsId;
    order.amount = pack.price;
    order.diamonds = pack.diamonds;
    order.state = kOrderUnpaid;
    db.Prepare("INSERT INTO orders (pay_sn, user_id, goods_id, amount, diamonds, state, created_at) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .Bind(order.paySn, userId, order.goodsId, order.amount, order.diamonds, order.state, now)
        .Run();
    return order;
}

std::optional<Order> Orders::Find(Database& db, const std::string& paySn) {
    Statement q = db.Prepare("SELECT pay_sn, user_id, goods_id, amount, diamonds, state FROM orders WHERE pay_sn = ?");
    q.Bind(paySn);
    if (!q.Step()) return std::nullopt;
    return Order{q.Text(0), q.Int(1), q.Text(2), q.Text(3), static_cast<int>(q.Int(4)), q.Text(5)};
}

bool Orders::MarkPaid(Database& db, const std::string& paySn, std::int64_t now, std::int64_t heartInterval) {
    const std::optional<Order> order = Find(db, paySn);
    // An unknown number also returns false, so a caller has to look the order up to tell it from a
    // paid one.
    if (!order || order->state != kOrderUnpaid) return false;
    db.Prepare("UPDATE orders SET state = ?, paid_at = ? WHERE pay_sn = ? AND state = ?")
        .Bind(kOrderPaid, now, paySn, kOrderUnpaid)
        .Run();
    Wallet wallet(db, order->userId, now, heartInterval);
    wallet.Give(Currency::Diamonds, order->diamonds);
    wallet.Save();
    return true;
}

}  // namespace server
