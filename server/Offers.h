#pragma once
// The server's own prices and amounts. Purchases look offers up here by the
// price the client shows; what the client sends is never charged or granted.

#include <array>
#include <string>
#include <vector>

namespace server {

// Reward and currency kinds as the client reads them.
enum class Currency { Hearts = 0, Gold = 1, Diamonds = 2 };

struct DiamondPack {
    std::string goodsId;
    std::string name;
    std::string price;  // money, as text
    int diamonds = 0;
    std::string appleId;
};

struct HeartOffer {
    int dailyLimit = 0;
    int diamond = 0;
    int health = 0;
};

struct CoinOffer {
    int coin = 0;
    int diamond = 0;
};

struct CouponOffer {
    int number = 0;
    int diamond = 0;
};

// itype 0 is diamonds, 1 is gold.
struct PropPrice {
    int id = 0;
    int price = 0;
    int itype = 0;
};

struct DayReward {
    Currency type = Currency::Hearts;
    int amount = 0;
};

struct Offers {
    std::vector<DiamondPack> packs;
    std::vector<HeartOffer> hearts;
    std::vector<CoinOffer> coins;
    std::vector<CouponOffer> coupons;
    std::vector<PropPrice> props;
    std::array<DayReward, 7> signInWeek{};  // Monday first
    DayReward signInWeekBox;
    DayReward share;

    const DiamondPack* FindPack(const std::string& goodsId) const;
    const PropPrice* FindPropPrice(int id) const;
};

const Offers& StandardOffers();

}  // namespace server
