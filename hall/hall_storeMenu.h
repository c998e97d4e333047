#pragma once
// The hall's store tab (left of the chapter map): the diamond packs of the
// account store, and three rows of packs bought with diamonds (hearts, gold,
// challenge coupons). A pack is sold only at the price and amount the
// server's goods list gave it, never at what a label shows; a purchase goes
// through the confirmation dialog and refreshes the totals it changes.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <optional>
#include <string>

namespace Hall_Net {
struct Hall_Store_Data;
}

namespace engine {
class Node;
}

class hallMgr;
class hall_buyTip;

class hall_storeMenu : public engine::Component {
public:
    enum Row { Hearts = 0, Gold = 1, Coupons = 2 };

    // A diamond-priced pack and the offer the server made for it.
    struct Pack {
        engine::Ref<engine::Node> node;
        std::optional<int> cost;  // diamonds; none until the goods list priced it
        int num = 0;              // what it gives
    };

    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::Node> buyTipMenu;
    std::array<std::array<Pack, 3>, 3> packs;  // by row, then pack

    void initStore();
    void UpdateStore();
    void setStore(const Hall_Net::Hall_Store_Data& data);
    void sendBuyHealth(int cost);
    void sendBuyCoin(int cost);
    void sendBuyChallenge(int cost);

    // The confirmation text for a pack of `row` at `cost` diamonds.
    static std::string ConfirmText(int row, int cost);

    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    // The diamond page belongs to the account store, which takes the node
    // over; a successful purchase refreshes the top bar.
    void AttachDiamondStore(engine::Node& diamondStore);
    void OnDiamondPurchase(bool succeeded);
    void Press(int row, int k);
    void SetPack(int row, int k, int cost, int num);
    void Buy(const std::string& path, int cost, int row);
    void OnBought(const std::string& reply, int row);
    hall_buyTip* BuyTip() const;
};
