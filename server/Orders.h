#pragma once
// Orders for diamond packs: created unpaid ("10"), and credited exactly once
// when paid ("20").

#include "server/Database.h"
#include "server/Offers.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

inline const char* const kOrderUnpaid = "10";
inline const char* const kOrderPaid = "20";

struct Order {
    std::string paySn;
    std::int64_t userId = 0;
    std::string goodsId;
    std::string amount;
    int diamonds = 0;
    std::string state;
};

class Orders {
public:
    // A fresh, unguessable order number; the pack's price and diamonds are kept.
    static Order Create(Database& db, std::int64_t userId, const DiamondPack& pack, std::int64_t now);
    static std::optional<Order> Find(Database& db, const std::string& paySn);
    // "10" -> "20" and the diamonds credited; false (nothing done) when already paid.
    static bool MarkPaid(Database& db, const std::string& paySn, std::int64_t now, std::int64_t heartInterval);
};

}  // namespace server
