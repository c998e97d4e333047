/*
 * Builds the HTML pages of the payment flow from an order the caller has looked up; nothing here
 * changes the order. Render offers the two buttons for an unpaid order, and Result and Cancelled
 * word the outcome. Each of them goes through Page for the frame.
 */
#include "server/PaymentPage.h"

#include <fmt/format.h>

namespace server {

namespace {

// Escapes the title but inserts body as it is: callers pass markup and must escape the text they
// put in it.
std::string Page(const std::string& title, const std::string& body) {
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=\"zh\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>{0}</title></head>\n<body style=\"font-family:sans-serif;text-align:center;margin-top:3em\">"
        "<h1>{0}</h1>\n{1}\n</body></html>\n",
        EscapeHtml(title), body);
}

}  // namespace

// Runs once over the input, so the ampersand of an inserted entity is not escaped again. The bytes
// of Chinese text in UTF-8 match no case and pass through unchanged.
std::string EscapeHtml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            // Needed because Render places the order number inside a quoted attribute.
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string PaymentPage::Render(const std::optional<Order>& order) {
    if (!order) return Page("订单不存在", "<p>请返回游戏重新下单。</p>");
    if (order->state == kOrderPaid) return Page("订单已支付", "<p>请返回游戏。</p>");
    const std::string body = fmt::format(
        "<p>订单号: {0}</p>\n<p>商品: {1}钻石</p>\n<p>金额: ¥{2}</p>\n"
        "<form method=\"post\" action=\"/app/pay/confirm\">"
        "<input type=\"hidden\" name=\"sn\" value=\"{0}\">"
        "<button type=\"submit\" style=\"font-size:1.5em;padding:0.5em 2em\">确认支付</button></form>\n"
        "<form method=\"post\" action=\"/app/pay/cancel\" style=\"margin-top:1em\">"
        "<input type=\"hidden\" name=\"sn\" value=\"{0}\">"
        "<button type=\"submit\" style=\"font-size:1.2em;padding:0.4em 2em\">取消支付</button></form>",
        EscapeHtml(order->paySn), order->diamonds, EscapeHtml(order->amount));
    return Page("确认支付", body);
}

// Goes by creditedNow, not order->state: after a successful payment the state alone could not tell
// a first press from a second.
std::string PaymentPage::Result(const std::optional<Order>& order, bool creditedNow) {
    if (!order) return Page("订单不存在", "<p>请返回游戏重新下单。</p>");
    if (!creditedNow) return Page("订单已支付", "<p>请返回游戏。</p>");
    return Page("支付成功", fmt::format("<p>{}钻石已到账，请返回游戏。</p>", order->diamonds));
}

std::string PaymentPage::Cancelled(const std::optional<Order>& order) {
    if (!order) return Page("订单不存在", "<p>请返回游戏重新下单。</p>");
    if (order->state == kOrderPaid) return Page("订单已支付", "<p>请返回游戏。</p>");
    return Page("支付已取消", "<p>订单未支付,请返回游戏。</p>");
}

}  // namespace server
