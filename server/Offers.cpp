#include "server/Offers.h"

namespace server {

const DiamondPack* Offers::FindPack(const std::string& goodsId) const {
    for (const DiamondPack& pack : packs) {
        if (pack.goodsId == goodsId) return &pack;
    }
    return nullptr;
}

const PropPrice* Offers::FindPropPrice(int id) const {
    for (const PropPrice& price : props) {
        if (price.id == id) return &price;
    }
    return nullptr;
}

const Offers& StandardOffers() {
    static const Offers offers = [] {
        Offers o;
        o.packs = {
            {"1", "60钻石", "6.00", 60, "diamond_60"},
            {"2", "300钻石", "30.00", 300, "diamond_300"},
            {"3", "680钻石", "68.00", 680, "diamond_680"},
        };
        // Within a row prices are unique: a purchase names its offer by price.
        o.hearts = {{5, 10, 5}, {3, 20, 12}, {1, 50, 30}};
        o.coins = {{100, 10}, {600, 50}, {1300, 100}};
        o.coupons = {{1, 20}, {5, 90}, {10, 160}};
        // The brick-breaker's items are priced in diamonds: its panel compares
        // their sum with the player's diamonds only.
        o.props = {
            {1001, 20, 0}, {1002, 200, 1}, {1003, 300, 1}, {1004, 30, 0}, {1005, 100, 1},
            {1006, 20, 0}, {1007, 15, 0}, {1008, 10, 0}, {1009, 10, 0}, {1010, 100, 1},
        };
        o.signInWeek = {{
            {Currency::Hearts, 5},
            {Currency::Gold, 100},
            {Currency::Hearts, 5},
            {Currency::Gold, 200},
            {Currency::Diamonds, 10},
            {Currency::Gold, 300},
            {Currency::Diamonds, 20},
        }};
        o.signInWeekBox = {Currency::Diamonds, 50};
        // Hearts, because the hall refreshes only the hearts after this reward.
        o.share = {Currency::Hearts, 5};
        return o;
    }();
    return offers;
}

}  // namespace server
