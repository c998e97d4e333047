#pragma once
// The local stand-in for a payment provider: the browser page at an order's
// `order_url`, whose buttons mark the order paid or leave it unpaid. The order number, random
// and unguessable, is the page's only key. This is the only HTML served.

#include "server/Orders.h"

#include <optional>
#include <string>

namespace server {

class PaymentPage {
public:
    // The page for an order, or a "not found" page.
    static std::string Render(const std::optional<Order>& order);
    // The page after the button: paid now, already paid, or not found.
    static std::string Result(const std::optional<Order>& order, bool creditedNow);
    // The page after the cancel button: the order stays unpaid (or was paid already).
    static std::string Cancelled(const std::optional<Order>& order);
};

std::string EscapeHtml(const std::string& text);

}  // namespace server
