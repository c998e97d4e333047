/*
 * Runs the two link-up props from the button click, through the server requests, to the counts on
 * screen. Start asks for the owned items and the prices; choosing a prop then offers either its
 * use button or the purchase panel, depending on the count held. Using a prop arms a counter on
 * JudgeManager, while buying takes two requests in a row, one for the balances and one for the
 * exchange. Counts, prices and the current choice are static and outlive the component until
 * Reset; the balances and the busy flag belong to the instance.
 */
#include "tiles/linkup/PropManager.h"

#include "foundation/AnimationMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"
#include "tiles/linkup/JudgeManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/ShellStore.h"
#include "tiles/shell/ShellText.h"

using Quon::Kesh::Net;
using Scripts::SetNodeText;

namespace {

constexpr const char* kNetFail = "网络请求失败，请稍后重试!";

}  // namespace

void PropManager::Reset() {
    forceState = tipsState = false;
    forceData.reset();
    tipsData.reset();
    forcePrice = tipsPrice = 0;
    BuyPropType = kForce;
}

engine::Node& PropManager::Need(const std::string& path) const { return engine::ui::NeedChild(GetNode(), path); }

std::string PropManager::GameIdText() const {
    // GetLevelData is asked only once a current level is confirmed; otherwise the id falls back to
    // 6.
    return std::to_string(LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel()) ? LevelDataMgr::GetLevelData().GameType : 6);
}

void PropManager::Awake() {
    engine::ui::OnClick(Need("PropBar/forceProp"), *this, [this] { ForcePorpClick(); });
    engine::ui::OnClick(Need("PropBar/tipsProp"), *this, [this] { TipsPorpClick(); });
    engine::ui::OnClick(Need("BuyPropPanel/BG/Button_Close"), *this, [this] { HideBuyPropPanel(); });
    engine::ui::OnClick(Need("BuyPropPanel/BG/Button_cancel"), *this, [this] { HideBuyPropPanel(); });
    engine::ui::OnClick(Need("BuyPropPanel/BG/Button_confirm"), *this, [this] { GetSelfProduct(); });
    // Both use buttons run UseProp, which tells the props apart by BuyPropType. Choose sets that
    // before it shows either button.
    engine::ui::OnClick(Need("PropBar/forceBtn"), *this, [this] { UseProp(); });
    engine::ui::OnClick(Need("PropBar/tipsBtn"), *this, [this] { UseProp(); });
    forceState = tipsState = false;
    // HidePropPanel does not touch the purchase panel, so it is closed separately.
    Need("BuyPropPanel").SetActive(false);
    HidePropPanel();
}

void PropManager::Start() { InitUI(); }

void PropManager::InitUI() {
    GetMyItems();
    GetPropPrice();
    // The replies arrive through callbacks, so this draws what the static fields hold now;
    // GetMyItems draws again when its reply succeeds.
    UpdateUI();
}

void PropManager::GetMyItems() {
    engine::Ref<PropManager> self(this);
    Net::Post("/app/game/get_my_items", engine::HttpForm{}, [self](const std::string& reply) {
        engine::Log::Info("data =" + reply);
        auto* props = self.TryGet();
        if (!props) return;
        const auto res = SpeedLinkup_Net::ReadReply<SpeedLinkup_Net::MyGameItemsRes>(reply);
        if (res.code != 1) return;
        for (const auto& item : res.data.game_items) {
            // A prop absent from the reply keeps its earlier data instead of dropping to zero.
            if (item.item_id == kForce) forceData = item;
            if (item.item_id == kTips) tipsData = item;
        }
        props->UpdateUI();
    });
}

void PropManager::GetPropPrice() {
    engine::HttpForm form;
    form.Add("game_id", GameIdText());
    // Captures nothing, since the prices are static and are read only when a prop is chosen or
    // bought.
    Net::Post("/app/game/get_items", form, [](const std::string& reply) {
        engine::Log::Info("data =" + reply);
        const auto res = SpeedLinkup_Net::ReadReply<SpeedLinkup_Net::Linkup_Prop>(reply);
        if (res.code != 1) {
            AnimationMgr::ToastTip(nullptr, kNetFail);
            return;
        }
        for (const auto& item : res.data.items) {
            if (item.id == kForce) forcePrice = item.price;
            if (item.id == kTips) tipsPrice = item.price;
        }
    });
}

// Any type other than kForce is taken as the hint. Missing data counts as 0, which makes Choose
// offer a purchase.
int PropManager::Owned(int type) const {
    const auto& data = type == kForce ? forceData : tipsData;
    return data ? data->item_number : 0;
}

void PropManager::UpdateUI() {
    // The pairs hold pointers to the optionals, so an entry created in the loop lands in the
    // static field and not in a copy.
    for (auto [path, data] : {std::pair{"PropBar/forceProp/num", &forceData}, {"PropBar/tipsProp/num", &tipsData}}) {
        if (!*data) {
            *data = SpeedLinkup_Net::Game_items{};
            SetNodeText(Need(path), "+");
            continue;
        }
        SetNodeText(Need(path), std::to_string((*data)->item_number));
    }
}

void PropManager::ForcePorpClick() { Choose(kForce); }

void PropManager::TipsPorpClick() { Choose(kTips); }

// A tap toggles the chosen prop and clears the other. With forceState true, a tap on the hint
// leaves tipsState true and forceState false, and the box moves over to the hint.
void PropManager::Choose(int type) {
    // Both counters are checked whichever prop was tapped, so an armed force link also blocks the
    // hint, and the reverse.
    if (auto* judge = Scripts::JudgeManager::Instance(); judge && (judge->forceCount > 0 || judge->tipsCount > 0)) {
        AnimationMgr::ToastTip(nullptr, "请勿重复使用道具!");
        return;
    }
    // Set before UpdatePropMesUI, which picks its texts, price and icon by this value.
    BuyPropType = type;
    UpdatePropMesUI();
    const bool force = type == kForce;
    bool& state = force ? forceState : tipsState;
    state = !state;
    (force ? tipsState : forceState) = false;
    // The other prop's use button has to go, because pressing it would now use the type just
    // chosen.
    Need(force ? "PropBar/tipsBtn" : "PropBar/forceBtn").SetActive(false);
    engine::Node& box = Need("PropBar/propBox");
    box.SetPosition(Need(force ? "PropBar/forceProp" : "PropBar/tipsProp").Position());
    box.SetActive(state);
    Need("mainMasx").SetActive(state);
    Need("PropMsgPanel").SetActive(state);
    // With none held, this returns before the use button is shown, so only a purchase is offered.
    if (Owned(type) == 0) {
        ShowBuyPropPanel();
        return;
    }
    Need(force ? "PropBar/forceBtn" : "PropBar/tipsBtn").SetActive(state);
}

void PropManager::UpdatePropMesUI() {
    const bool force = BuyPropType == kForce;
    const std::string name = force ? "强制连线" : "提示";
    SetNodeText(Need("PropMsgPanel/propName"), name);
    SetNodeText(Need("PropMsgPanel/propIntroduce"), force ? "使用后1次消除无视路径，直接消除" : "获得一次消除提示");
    // Prices start at 0, so the text shows 0 until GetPropPrice has had a good reply.
    const int price = force ? forcePrice : tipsPrice;
    SetNodeText(Need("BuyPropPanel/BG/txtTips"),
                "是否花费 " + std::to_string(price) + (force ? "钻石" : "金币") + " 购买 " + name + "道具");
    auto& icon = engine::ui::NeedComponent<engine::ui::Image>(GetNode(), force ? "PropBar/forceProp/icon" : "PropBar/tipsProp/icon");
    engine::ui::NeedComponent<engine::ui::Image>(GetNode(), "PropMsgPanel/propIcon").SetSprite(icon.GetSprite());
    engine::ui::NeedComponent<engine::ui::Image>(GetNode(), "BuyPropPanel/BG/imgTips").SetSprite(icon.GetSprite());
}

void PropManager::ShowBuyPropPanel() {
    Need("BuyPropPanel").SetActive(true);
    AnimationMgr::ShowMenu(Need("BuyPropPanel/BG"), nullptr);
    Scripts::GameManager::IsPause = true;
}

// The panel is closed and the pause lifted when HideMenu calls back, not at the click. The Ref
// covers the component going away in between.
void PropManager::HideBuyPropPanel() {
    engine::Ref<PropManager> self(this);
    AnimationMgr::HideMenu(Need("BuyPropPanel/BG"), [self] {
        auto* props = self.TryGet();
        if (!props) return;
        props->Need("BuyPropPanel").SetActive(false);
        Scripts::GameManager::IsPause = false;
        props->HidePropPanel();
    });
}

void PropManager::HidePropPanel() {
    Need("PropBar/forceBtn").SetActive(false);
    Need("PropBar/tipsBtn").SetActive(false);
    forceState = tipsState = false;
    Need("PropBar/propBox").SetActive(false);
    Need("mainMasx").SetActive(false);
    Need("PropMsgPanel").SetActive(false);
}

// Passing false opens the panel, with the text that tells the player the next link ignores
// obstacles; UseProp does this once a force link is accepted.
void PropManager::HidePropMsgPanel(bool hide) {
    if (hide) {
        Need("PropMsgPanel").SetActive(false);
        return;
    }
    SetNodeText(Need("PropMsgPanel/propName"), "强制连线");
    SetNodeText(Need("PropMsgPanel/propIntroduce"), "下一步的消除将不再受到阻碍～");
    Need("PropMsgPanel").SetActive(true);
}

void PropManager::UseProp() {
    // Copied now because BuyPropType is static and another choice may change it before the reply
    // comes.
    const int type = BuyPropType;
    engine::HttpForm form;
    form.Add("game_id", GameIdText());
    form.Add("item_id", std::to_string(type));
    engine::Ref<PropManager> self(this);
    Net::Post("/app/game/use_item", form, [self, type](const std::string& reply) {
        engine::Log::Info("data =" + reply);
        auto* props = self.TryGet();
        if (!props) return;
        if (SpeedLinkup_Net::ReadReply<SpeedLinkup_Net::Resesponse>(reply).code != 1) {
            AnimationMgr::ToastTip(nullptr, "使用失败，请稍后重试!");
            return;
        }
        auto* judge = Scripts::JudgeManager::Instance();
        // The counter is armed and the held count lowered only after the server accepts, so a
        // refused use changes neither.
        if (type == kForce) {
            if (judge) judge->forceCount = 1;
            if (forceData) forceData->item_number -= 1;
            props->HidePropMsgPanel(false);
        } else {
            if (judge) {
                // Set before CheckMap, so the check runs with the hint already armed.
                judge->tipsCount = 1;
                judge->CheckMap(-1, -1, -1, -1);
            }
            if (tipsData) tipsData->item_number -= 1;
        }
        props->UpdateUI();
        AnimationMgr::ToastTip(nullptr, "使用成功!");
    });
    // Closes the panels without waiting for the reply, which also takes away the button just
    // pressed.
    HidePropPanel();
}

// First half of a purchase: fetches the balances, then passes on to DiamondBuyProp. Further taps
// are ignored while buyBusy_ is set.
void PropManager::GetSelfProduct() {
    if (buyBusy_) return;
    buyBusy_ = true;
    engine::Ref<PropManager> self(this);
    Net::Post("/app/game/check_product", engine::HttpForm{}, [self](const std::string& reply) {
        engine::Log::Info("data =" + reply);
        auto* props = self.TryGet();
        if (!props) return;
        // Released before the code is examined, so a failed request can be tried again.
        props->buyBusy_ = false;
        const auto res = SpeedLinkup_Net::ReadReply<SpeedLinkup_Net::SelfProductData>(reply);
        if (res.code != 1) {
            AnimationMgr::ToastTip(nullptr, kNetFail);
            return;
        }
        props->diamondCount = res.data.diamond;
        props->coinCount = res.data.coin;
        props->DiamondBuyProp();
    });
}

void PropManager::DiamondBuyProp() {
    const int type = BuyPropType;
    // For the force link, 40 diamonds against a price of 50 open the store, while 50 against 50 go
    // on to the exchange. The hint goes straight to the exchange request.
    if (type != kTips && diamondCount < forcePrice) {
        Scripts::ShellStore::Open(GetWorld().Find("Canvas"));
        return;
    }
    // Set again, because the reply in GetSelfProduct released the flag just before calling this.
    buyBusy_ = true;
    engine::HttpForm form;
    form.Add("item_id", std::to_string(type));
    engine::Ref<PropManager> self(this);
    Net::Post("/app/game/exchange_item", form, [self, type](const std::string& reply) {
        engine::Log::Info("data =" + reply);
        auto* props = self.TryGet();
        if (!props) return;
        props->buyBusy_ = false;
        if (SpeedLinkup_Net::ReadReply<SpeedLinkup_Net::Resesponse>(reply).code != 1) {
            AnimationMgr::ToastTip(nullptr, kNetFail);
            return;
        }
        // Uses the type sent with the request, so the new item is credited to the right prop even
        // if the choice has changed since.
        auto& data = type == kForce ? forceData : tipsData;
        if (!data) data = SpeedLinkup_Net::Game_items{};
        data->item_number += 1;
        props->UpdateUI();
        props->HideBuyPropPanel();
        AnimationMgr::ToastTip(nullptr, "购买成功!");
    });
}
