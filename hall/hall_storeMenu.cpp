/*
 * Sells hearts, gold and coupons for diamonds and leaves the diamond packs themselves to
 * IAPManager. The goods reply goes through setStore and SetPack into packs, which holds what a tap
 * needs. Press shows the confirmation, its callback posts the purchase through Buy, and OnBought
 * refreshes the hall's counters. One row number links the tables, the packs and the refresh, so
 * their order must agree.
 */
#include "hall/hall_storeMenu.h"

#include "account/BuildInfo.h"
#include "account/IAPManager.h"
#include "foundation/AnimationMgr.h"
#include "foundation/Get_Hall_Store.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "hall/hallMgr.h"
#include "hall/hall_buyTip.h"
#include "platform/services/Settings.h"
#include "platform/ui/TemplateWiring.h"

namespace {

constexpr const char* kContent = "Scroll View/Viewport/Content";
// Same order as kBuyPaths, which is indexed by Hearts, Gold and Coupons; initStore uses the
// position here as the row of packs. Moving an entry in one table alone would sell the wrong
// goods.
constexpr const char* kRows[] = {"heart_store", "gold_store", "tiaozhanquan_store"};
constexpr const char* kBuyPaths[] = {"/app/game/get_health", "/app/game/get_coin", "/app/game/get_coupon"};
constexpr const char* kBuySound = "Hall/Music/Voice/match3_game_buy";

}  // namespace

void hall_storeMenu::Awake() {
    engine::Node& canvas = HallUi::HallCanvas();
    hallMgr = canvas.GetComponent<::hallMgr>();
    // Placed under the canvas and not under this node, so hiding the store does not hide the
    // dialog with it.
    engine::Node& tip = HallUi::Instantiate("Pub_Hall/buyTipMenu", canvas);
    tip.AddComponent<hall_buyTip>();
    buyTipMenu = &tip;
    initStore();
    GetNode().SetActive(false);
}

hall_buyTip* hall_storeMenu::BuyTip() const {
    engine::Node* tip = buyTipMenu.TryGet();
    return tip ? tip->GetComponent<hall_buyTip>() : nullptr;
}

void hall_storeMenu::initStore() {
    engine::Node& content = engine::ui::NeedChild(GetNode(), kContent);
    AttachDiamondStore(engine::ui::NeedChild(content, "diamond_store"));
    for (int row = 0; row < 3; ++row) {
        engine::Node& group = engine::ui::NeedChild(content, std::string(kRows[row]) + "/itemGroup");
        for (int k = 0; k < 3; ++k) {
            engine::Node& pack = engine::ui::NeedChild(group, "item" + std::to_string(k + 1));
            packs[row][k].node = &pack;
            // row and k are captured by value, so each button keeps its own pack after the loops
            // have moved on.
            engine::ui::OnClick(engine::ui::NeedChild(pack, "Button"), *this, [this, row, k] { Press(row, k); });
        }
    }
    // Comes after the pack nodes are stored, since SetPack writes the prices into them.
    UpdateStore();
}

void hall_storeMenu::AttachDiamondStore(engine::Node& diamondStore) {
    // The menu may be gone when a purchase ends: hold it weakly.
    engine::Ref<hall_storeMenu> self(this);
    Quon::Kesh::IAPManager::AddStoreScript(&diamondStore, &HallUi::HallCanvas(),
        [self](bool ok, Quon::Kesh::IAPManager::ProductsEnum) {
            if (hall_storeMenu* menu = self.TryGet()) menu->OnDiamondPurchase(ok);
        });
}

void hall_storeMenu::OnDiamondPurchase(bool succeeded) {
    if (!succeeded) return;
    // A purchase of diamonds changes the balance the hall shows, so it is refreshed from here.
    if (::hallMgr* hall = hallMgr.TryGet()) hall->UpdateCoin();
}

std::string hall_storeMenu::ConfirmText(int row, int cost) {
    return "是否消费" + std::to_string(cost) + (row == Hearts ? "钻石购买" : "钻石购买 ");
}

// A pack the goods list has not priced yet cannot be sold.
void hall_storeMenu::Press(int row, int k) {
    const Pack& pack = packs[row][k];
    if (!pack.cost) return;
    hall_buyTip* tip = BuyTip();
    if (!tip) return;
    // The price is copied at the tap. If a goods reply changes the pack while the dialog is open,
    // the amount sent is still the one the player confirmed.
    const int cost = *pack.cost;
    engine::Ref<hall_storeMenu> self(this);
    tip->openBuyTipMenu(ConfirmText(row, cost), pack.num, row, [self, row, cost] {
        hall_storeMenu* store = self.TryGet();
        if (!store) return;
        if (row == Hearts) store->sendBuyHealth(cost);
        if (row == Gold) store->sendBuyCoin(cost);
        if (row == Coupons) store->sendBuyChallenge(cost);
    });
}

void hall_storeMenu::UpdateStore() {
    engine::HttpForm form;
    form.Add("platform", std::to_string(Quon::Kesh::BuildInfo::ChannelNumber()))
        .Add("bundle_id", engine::Settings::String("/app/bundle_id", "com.quon.kesh"));
    engine::Ref<hall_storeMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/goods", std::move(form), [self](const std::string& reply) {
        hall_storeMenu* store = self.TryGet();
        if (!store) return;
        const auto goods = NetMgr::CallBack::Read<Hall_Net::Get_Hall_Store>(reply);
        // After a failed reply the previous packs and prices stay in place.
        if (goods && NetMgr::CallBack::IsNoError(*goods)) store->setStore(goods->data);
    });
}

void hall_storeMenu::SetPack(int row, int k, int cost, int num) {
    Pack& pack = packs[row][k];
    // Kept even when the node is gone; from here on Press accepts the pack.
    pack.cost = cost;
    pack.num = num;
    engine::Node* node = pack.node.TryGet();
    if (!node) return;
    HallUi::SetText(engine::ui::NeedChild(*node, "Button/Text"), std::to_string(cost));
    HallUi::SetText(engine::ui::NeedChild(*node, "itemBG/itemNum"), std::to_string(num));
}

// Each of the three lists may be shorter than its row. With two heart offers the third pack keeps
// what it had, and stays unsellable if it was never priced; offers past the third are not shown.
void hall_storeMenu::setStore(const Hall_Net::Hall_Store_Data& data) {
    for (size_t k = 0; k < 3; ++k) {
        const int i = static_cast<int>(k);
        if (k < data.health.size()) {
            const auto& offer = data.health[k];
            SetPack(Hearts, i, offer.diamond, offer.health);
            // Only heart offers carry a count of purchases left, so the other rows have no such
            // text to fill.
            if (engine::Node* node = packs[Hearts][k].node.TryGet()) {
                HallUi::SetText(engine::ui::NeedChild(*node, "purchaselimit"),
                                "剩余" + std::to_string(offer.limit) + "次");
            }
        }
        if (k < data.coins.size()) SetPack(Gold, i, data.coins[k].diamond, data.coins[k].coin);
        if (k < data.tiaozhanquan.size()) SetPack(Coupons, i, data.tiaozhanquan[k].diamond, data.tiaozhanquan[k].number);
    }
}

void hall_storeMenu::sendBuyHealth(int cost) { Buy(kBuyPaths[Hearts], cost, Hearts); }
void hall_storeMenu::sendBuyCoin(int cost) { Buy(kBuyPaths[Gold], cost, Gold); }
void hall_storeMenu::sendBuyChallenge(int cost) { Buy(kBuyPaths[Coupons], cost, Coupons); }

// The request carries just the diamond price, and the path tells the server which kind of goods is
// meant. The row travels in the callback, so OnBought knows what to refresh.
void hall_storeMenu::Buy(const std::string& path, int cost, int row) {
    engine::HttpForm form;
    form.Add("diamond", std::to_string(cost));
    engine::Ref<hall_storeMenu> self(this);
    Quon::Kesh::Net::Post(path, std::move(form), [self, row](const std::string& reply) {
        if (hall_storeMenu* store = self.TryGet()) store->OnBought(reply, row);
    });
}

void hall_storeMenu::OnBought(const std::string& reply, int row) {
    const auto result = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
    // A failed purchase ends here: no message of success, no sound and no refresh.
    if (!result || !NetMgr::CallBack::IsNoError(*result)) return;
    AnimationMgr::ToastTip(nullptr, "购买成功");
    MusicMgr::PlaySound(kBuySound);
    ::hallMgr* hall = hallMgr.TryGet();
    if (row == Coupons && hall) hall->UpdateBag();
    // Runs for all three rows, because each of them is paid for in diamonds.
    if (hall) hall->UpdateCoin();
    if (row == Hearts) {
        if (hall) hall->UpdateHealth();
        // The hearts' purchases left have changed.
        UpdateStore();
    }
}
