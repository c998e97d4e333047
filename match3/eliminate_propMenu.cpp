/*
 * Handles the prop bar from selection to spending, and the purchases behind it. Pressing an owned
 * prop selects it in curPropType; pressing one the player lacks opens the buy confirmation. The
 * use button posts to the server first, and only an accepted reply reaches the board, which either
 * applies the prop at once or has it armed through propType. Counts are fetched again after each
 * accepted use or purchase, not adjusted locally. Each kind of purchase, use or catalogue request
 * has its own flag that holds back a second one, and replies look the bar up again because it may
 * be gone by then.
 */
#include "match3/eliminate_propMenu.h"

#include "account/BuildInfo.h"
#include "account/IAPManager.h"
#include "foundation/AnimationMgr.h"
#include "foundation/CommonCsv.h"
#include "foundation/DataCollect.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "foundation/NumberMgr.h"
#include "match3/Eliminate_EliminateMgr.h"
#include "match3/Eliminate_MenuMgr.h"
#include "match3/eliminate_buyTipMenu.h"
#include "match3/eliminate_endMenu.h"
#include "match3/eliminate_game.h"
#include "match3/eliminate_menu.h"
#include "platform/anim/Tween.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/HttpForm.h"
#include "platform/services/Settings.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <optional>

namespace {

using Quon::Kesh::DataCollect;

struct PropButton {
    int id;
    const char* path;
};
// The ids are the keys of propBtnList and also the item_id sent to the server, so a button and its
// prop must keep the same number.
constexpr PropButton kButtons[] = {
    {eliminate_propMenu::kSteps, "btnNode/addBtn"},   {eliminate_propMenu::kHammer, "btnNode/singleBtn"},
    {eliminate_propMenu::kNine, "btnNode/nineBtn"},   {eliminate_propMenu::kColor, "btnNode/colorBtn"},
    {eliminate_propMenu::kReset, "btnNode/resetBtn"},
};
// Matches the children item1 to item3 of the gold shop; bindGoldStore requires each of them.
constexpr int kCoinPacks = 3;

void SetText(engine::Node& node, const std::string& text) {
    if (auto* label = node.GetComponent<engine::ui::Text>()) label->SetText(text);
}

// A missing label and a text that is not a number both give nullopt, so callers need only one
// check.
std::optional<int> TextNumber(const engine::Node& node) {
    const auto* label = node.GetComponent<engine::ui::Text>();
    int value = 0;
    if (!label || !NumberMgr::TryParseInt(label->GetText(), value)) return std::nullopt;
    return value;
}

}  // namespace

// ---- set-up

void eliminate_propMenu::Start() {
    // Loaded by the hall already (no-ops then); a scene started on its own needs them.
    CommonCsv::StartLoadCSV();
    Hall_DataMgr::StartLoadRes();
    engine::Node& self = GetNode();
    propTip = &engine::ui::NeedChild(self, "propTip");
    propMask = &engine::ui::NeedChild(self, "propMask");
    selectBox = &engine::ui::NeedChild(self, "propBox");
    propName = &engine::ui::NeedComponent<engine::ui::Text>(self, "propTip/propName");
    propIntroduce = &engine::ui::NeedComponent<engine::ui::Text>(self, "propTip/propIntroduce");
    iconImage = &engine::ui::NeedComponent<engine::ui::Image>(self, "propTip/propIcon");
    if (engine::Node* tip = engine::InstantiateTemplate(GetWorld(), kBuyTipTemplate, &self)) {
        tip->AddComponent<eliminate_buyTipMenu>().initTip(*this);
        buyTipMenu = tip;
    } else {
        // The bar still works for owned props: buyTip() then returns null and a press on a prop
        // the player lacks does nothing.
        engine::Log::Warningf("prop bar: no template {}; props cannot be bought", kBuyTipTemplate);
    }
    initProp();
    // curPropType is still 0, so this takes the "same type again" branch and closes everything:
    // frame, mask, tip and use buttons.
    setPropInformation(0);
    // The labels read "0" from initProp until this reply arrives.
    UpDateProp();
    self.SetLocalPosition({0.0f, kSlideFrom, 0.0f});
    engine::anim::Tween::LocalMoveY(self, 0.0f, kSlideTime).SetEase(engine::anim::Ease::OutBack);
}

void eliminate_propMenu::initProp() {
    for (const PropButton& b : kButtons) {
        engine::Node& node = engine::ui::NeedChild(GetNode(), b.path);
        propBtnList[b.id] = &node;
        const int id = b.id;
        engine::ui::OnClick(node, *this, [this, id] { onPropBtn(id); });
        engine::ui::OnClick(engine::ui::NeedChild(node, "useBtn"), *this, [this, id] { onUseBtn(id); });
        SetText(engine::ui::NeedChild(node, "num"), "0");
    }
}

// Throws for an id without a button, so callers must pass one of the ids in kButtons.
engine::Node& eliminate_propMenu::button(int id) const { return *propBtnList.at(id); }

std::shared_ptr<const engine::Sprite> eliminate_propMenu::iconSprite(int id) const {
    return engine::ui::NeedComponent<engine::ui::Image>(button(id), "icon").GetSprite();
}

eliminate_buyTipMenu* eliminate_propMenu::buyTip() const {
    engine::Node* tip = buyTipMenu.TryGet();
    return tip ? tip->GetComponent<eliminate_buyTipMenu>() : nullptr;
}

// ---- counts

void eliminate_propMenu::UpDateProp() {
    engine::Ref<eliminate_propMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/get_my_items", engine::HttpForm{}, [self](const std::string& reply) {
        eliminate_propMenu* bar = self.TryGet();
        if (!bar) return;
        // A reply that cannot be read or carries an error leaves the previous counts in place.
        const auto bag = NetMgr::CallBack::Read<Hall_Net::Get_Bag_Data>(reply);
        if (bag && NetMgr::CallBack::IsNoError(*bag)) bar->setPropData(bag->data.game_items);
    });
}

void eliminate_propMenu::setPropData(const std::vector<Hall_Net::Bag_Game_Item>& items) {
    bagItemList.clear();
    for (const Hall_Net::Bag_Game_Item& item : items) {
        auto it = propBtnList.find(item.item_id);
        // The bag may hold items that have no button here; they are dropped, so bagItemList only
        // has ids of the bar.
        if (it == propBtnList.end()) continue;
        bagItemList[item.item_id] = item;
        if (engine::Node* node = it->second.TryGet()) {
            SetText(engine::ui::NeedChild(*node, "num"), std::to_string(item.item_number));
        }
    }
}

// ---- selection

void eliminate_propMenu::onPropBtn(int id) {
    const eliminate_menu* board = MainMenu.TryGet();
    // While a use request is out the selection must not change, because onUsed closes or arms on
    // the strength of it.
    if (!board || board->getGameState() || isUseLoad) return;
    const auto owned = bagItemList.find(id);
    if (owned != bagItemList.end() && owned->second.item_number > 0) {
        setPropInformation(id);
        return;
    }
    eliminate_buyTipMenu* tip = buyTip();
    // A false return from the confirmation is answered by asking for the catalogue again.
    if (tip && !tip->openBuyTipMenu(id, iconSprite(id))) askCatalogue();
}

void eliminate_propMenu::setPropInformation(int type) {
    // Pressing the selected prop again deselects it: hammer (1002) pressed twice goes 0, 1002, 0.
    // Pressing a different prop switches over without closing first.
    if (type == curPropType) {
        cancalProp();
        setUseBtnState(0);
        return;
    }
    setUseBtnState(type);
    const CommonCsv::GamePropData row = CommonCsv::GetGamePropData(type);
    // A row with id 0 counts as no such prop. cancalProp also hides the use button that was
    // switched on just above.
    if (row.id == 0) {
        cancalProp();
        return;
    }
    curPropType = type;
    engine::Node& btn = button(type);
    selectBox->SetActive(true);
    // There is a single frame for all props; it is moved over the chosen button.
    selectBox->SetPosition(btn.Position());
    iconImage->SetSprite(iconSprite(type));
    propTip->SetActive(true);
    propName->SetText(row.item_name);
    propIntroduce->SetText(row.introduce);
}

// Shows the use button of one prop and hides the others; 0 matches no id and so hides them all.
void eliminate_propMenu::setUseBtnState(int type) {
    for (const auto& [id, node] : propBtnList) {
        if (engine::Node* btn = node.TryGet()) engine::ui::NeedChild(*btn, "useBtn").SetActive(id == type);
    }
}

void eliminate_propMenu::cancalProp() {
    curPropType = 0;
    // Also called before the bar has found its parts.
    for (const engine::Ref<engine::Node>* part : {&selectBox, &propMask, &propTip}) {
        if (engine::Node* node = part->TryGet()) node->SetActive(false);
    }
    setUseBtnState(0);
    eliminate_menu* board = MainMenu.TryGet();
    // While the win countdown runs, the board's propType is left as it is and only the bar's own
    // selection closes.
    if (board && !board->winCountdownRuns()) board->propType = 0;
}

// ---- use

bool eliminate_propMenu::boardTakes(const eliminate_menu& board, int id) {
    // Asked twice for each use: before the request, so that a refused prop is not spent, and again
    // on the reply, as the board may have changed meanwhile.
    if (board.isPause || board.winCountdownRuns()) return false;
    switch (id) {
    case kSteps:
        return !board.MenuMgr->stepsIsZero();
    case kReset:
        // The board shuffles only at rest (and never with no steps left).
        return !board.MenuMgr->stepsIsZero() && board.EliminateMgr->getUseReset();
    // These are only armed by setGameProp, so neither remaining steps nor a board at rest is
    // required.
    case kHammer:
    case kNine:
    case kColor:
        return true;
    default:
        return false;
    }
}

void eliminate_propMenu::onUseBtn(int id) {
    const eliminate_menu* board = MainMenu.TryGet();
    // Only the selected prop can be used, so a press that arrives after the selection closed is
    // dropped. getGameState also covers the prop pause, which boardTakes does not look at.
    if (!board || board->getGameState() || isUseLoad || id != curPropType) return;
    // Spent on the server first: a prop the board would refuse is not sent.
    if (!boardTakes(*board, id)) {
        AnimationMgr::ToastTip(nullptr, kRefusedToast);
        cancalProp();
        return;
    }
    useProp(id);
}

void eliminate_propMenu::useProp(int id) {
    // cancalProp takes the mask down again, which is why the failing paths of onUsed all end
    // there. After arming, the mask stays up until the selection closes.
    propMask->SetActive(true);
    // Blocks both the prop and the use buttons until onUsed clears it.
    isUseLoad = true;
    engine::HttpForm form;
    form.Add("game_id", std::to_string(eliminate_endMenu::kGameId)).Add("item_id", std::to_string(id));
    engine::Ref<eliminate_propMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/use_item", std::move(form), [self, id](const std::string& reply) {
        if (eliminate_propMenu* bar = self.TryGet()) bar->onUsed(id, reply);
    });
}

void eliminate_propMenu::onUsed(int id, const std::string& reply) {
    // Cleared before the reply is read, so that no early return below leaves the bar locked.
    isUseLoad = false;
    const auto read = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
    if (!read) {
        AnimationMgr::ToastTip(nullptr, kNetworkToast);
        cancalProp();
        return;
    }
    if (!NetMgr::CallBack::IsNoError(*read)) {
        cancalProp();
        return;
    }
    UpDateProp();
    // The prop is spent: its use button goes away at once, while the frame and tip stay for a prop
    // that is about to be armed.
    setUseBtnState(0);
    // Reported before the board is asked again, so a prop that was spent without effect is counted
    // too.
    reportUse(id);
    // The board may have moved on while the request was out (win, pause, a
    // cascade started): the prop is spent, so say so instead of doing nothing.
    const eliminate_menu* board = MainMenu.TryGet();
    if (!board || !boardTakes(*board, id)) {
        AnimationMgr::ToastTip(nullptr, kSpentToast);
        cancalProp();
        return;
    }
    // More steps and the shuffle take effect at once; the other props are armed and left to the
    // board.
    if (id == kSteps || id == kReset) {
        useGameProp(id);
    } else {
        setGameProp(id);
    }
}

void eliminate_propMenu::useGameProp(int id) {
    if (eliminate_menu* board = MainMenu.TryGet()) board->useProp(id);  // closes the selection through the relay
    setGameProp(0);
    // Closes the selection here if the board has not done so, for example because it is gone.
    if (curPropType != 0) cancalProp();
}

void eliminate_propMenu::setGameProp(int type) {
    eliminate_menu* board = MainMenu.TryGet();
    if (!board || board->isWinTime > 0.0f) return;
    // A pause prevents arming but not disarming, so type 0 still gets through.
    if (type > 0 && board->isPause) return;
    // The board uses 0 for "nothing armed" and id + 4000 for an armed prop: the hammer, 1002,
    // becomes 5002.
    board->propType = type <= 0 ? 0 : type + kArmed;
}

void eliminate_propMenu::reportUse(int id) const {
    const eliminate_menu* board = MainMenu.TryGet();
    const int steps = board ? board->MenuMgr->numberOfSteps : 0;
    int level = 0;
    int island = 0;
    // Level data is read only when the current level exists; otherwise the report carries 0 for
    // level and island.
    if (LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) {
        level = LevelDataMgr::GetLevelData().SmallLevel;
        island = LevelDataMgr::GetLevelData().BigLevel;
    }
    DataCollect::Game::useItem(level, island, steps, id, DataCollect::gametype::XXL, 1);
}

// ---- buying a prop

const Eliminate_Net::Eliminate_Prop_Data* eliminate_propMenu::catalogueEntry(int id) {
    // The result points into the shared list, which a new catalogue may replace, so it must not be
    // kept across a request; buyProp copies the entry.
    const auto& list = Eliminate_Net::PropList;
    const auto it = std::find_if(list.begin(), list.end(), [id](const auto& prop) { return prop.id == id; });
    return it == list.end() ? nullptr : &*it;
}

// Never another prop's price: the player is told and the catalogue asked for again.
void eliminate_propMenu::askCatalogue() {
    AnimationMgr::ToastTip(nullptr, kNoPriceToast);
    // The toast comes before this check, so every press gets an answer while only one request is
    // out.
    if (isCatalogueLoad) return;
    isCatalogueLoad = true;
    engine::Ref<eliminate_propMenu> self(this);
    eliminate_game::setPropList([self] {
        if (eliminate_propMenu* bar = self.TryGet()) bar->isCatalogueLoad = false;
    });
}

void eliminate_propMenu::buyProp(int type) {
    if (type == 0 || isBuyLoad) return;
    const Eliminate_Net::Eliminate_Prop_Data* entry = catalogueEntry(type);
    if (!entry) {
        askCatalogue();
        return;
    }
    isBuyLoad = true;
    engine::HttpForm form;
    form.Add("item_id", std::to_string(type));
    engine::Ref<eliminate_propMenu> self(this);
    // The entry as offered: a new catalogue may arrive before the reply.
    Quon::Kesh::Net::Post("/app/game/exchange_item", std::move(form), [self, prop = *entry](const std::string& reply) {
        if (eliminate_propMenu* bar = self.TryGet()) bar->onBought(prop, reply);
    });
}

void eliminate_propMenu::onBought(const Eliminate_Net::Eliminate_Prop_Data& prop, const std::string& reply) {
    // Cleared first, so that a failed purchase can be tried again.
    isBuyLoad = false;
    const auto read = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
    if (!read) {
        AnimationMgr::ToastTip(nullptr, kNetworkToast);
        return;
    }
    if (NetMgr::CallBack::IsNoError(*read)) {
        UpDateProp();
        AnimationMgr::ToastTip(nullptr, kBoughtToast);
        DataCollect::Game::buyItem(prop.id, 1,
                                   IsGold(prop) ? DataCollect::currencytype::GameCurrency : DataCollect::currencytype::Diamond,
                                   prop.price, DataCollect::consumptionresult::Success, DataCollect::gametype::XXL);
        return;
    }
    // A failed reply with code 0 leads to the shop for the currency this prop is priced in: the
    // gold shop for gold, the diamond store otherwise. Other codes end here without a message.
    if (read->code != 0) return;
    cancalProp();
    if (IsGold(prop)) {
        createGoldMenu();
    } else {
        createDiamondsMenu();
    }
}

// ---- shops

void eliminate_propMenu::createDiamondsMenu() {
    Quon::Kesh::IAPManager::LoadStore(engine::Find("TopCanvas"),
                                      Quon::Kesh::IAPManager::BuyCallBackFn{[](bool, Quon::Kesh::IAPManager::ProductsEnum) {}});
}

void eliminate_propMenu::createGoldMenu() {
    engine::Node* shop = buyMenu.TryGet();
    // The shop is built, bound and given its goods list once; later calls only show it again.
    if (!shop) {
        shop = engine::InstantiateTemplate(GetWorld(), kStoreTemplate, &GetNode());
        if (!shop) {
            engine::Log::Warningf("prop bar: no template {}; no gold shop", kStoreTemplate);
            return;
        }
        buyMenu = shop;
        if (engine::Node* tip = buyTipMenu.TryGet()) tip->SetAsLastSibling();  // confirmations over the shop
        bindGoldStore(*shop);
        UpdateStore();
    }
    shop->SetActive(true);
    // The template holds several stores side by side, so the other two are switched off on each
    // opening.
    engine::ui::NeedChild(*shop, "diamond_store").SetActive(false);
    engine::ui::NeedChild(*shop, "heart_store").SetActive(false);
    engine::ui::NeedChild(*shop, "gold_store").SetActive(true);
}

void eliminate_propMenu::bindGoldStore(engine::Node& shop) {
    engine::Node& gold = engine::ui::NeedChild(shop, "gold_store");
    for (int k = 1; k <= kCoinPacks; ++k) {
        engine::Node& pack = engine::ui::NeedChild(gold, "itemGroup/item" + std::to_string(k));
        engine::Ref<engine::Node> ref(&pack);
        engine::ui::OnClick(engine::ui::NeedChild(pack, "Button"), *this, [this, ref] { offerCoins(ref); });
    }
    engine::ui::OnClick(engine::ui::NeedChild(gold, "exitBtn"), *this, [this] {
        // Hidden, not destroyed, so the next opening finds buyMenu still set and keeps its texts.
        if (engine::Node* menu = buyMenu.TryGet()) menu->SetActive(false);
    });
}

// The package's own texts at the press: the template's until the goods list
// has rewritten them.
void eliminate_propMenu::offerCoins(const engine::Ref<engine::Node>& pack) {
    engine::Node* node = pack.TryGet();
    eliminate_buyTipMenu* tip = buyTip();
    if (!node || !tip) return;
    const std::optional<int> cost = TextNumber(engine::ui::NeedChild(*node, "Button/Text"));
    const std::optional<int> coins = TextNumber(engine::ui::NeedChild(*node, "itemBG/itemNum"));
    if (!cost || !coins) return;  // a package without a price cannot be sold
    engine::Ref<eliminate_propMenu> self(this);
    // The price is captured when the question is asked. If setStore rewrites the label before the
    // player confirms, the amount sent is still the one shown in the question.
    tip->openBuyTip("是否消费" + std::to_string(*cost) + "钻石购买 ", *coins, 1, [self, price = *cost] {
        if (eliminate_propMenu* bar = self.TryGet()) bar->sendBuyCoin(price);
    });
}

void eliminate_propMenu::UpdateStore() {
    engine::HttpForm form;
    form.Add("platform", std::to_string(Quon::Kesh::BuildInfo::ChannelNumber()))
        .Add("bundle_id", engine::Settings::String("/app/bundle_id", "com.quon.kesh"));
    engine::Ref<eliminate_propMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/goods", std::move(form), [self](const std::string& reply) {
        eliminate_propMenu* bar = self.TryGet();
        if (!bar) return;
        const auto goods = NetMgr::CallBack::Read<Hall_Net::Get_Hall_Store>(reply);
        // Without a usable reply the packages keep the texts of the template.
        if (goods && NetMgr::CallBack::IsNoError(*goods)) bar->setStore(goods->data);
    });
}

void eliminate_propMenu::setStore(const Hall_Net::Hall_Store_Data& data) {
    engine::Node* shop = buyMenu.TryGet();
    if (!shop) return;
    // Bounded on both sides: two packages from the server fill item1 and item2 and leave item3 as
    // it was, while five fill only the first three.
    const size_t packs = std::min<size_t>(kCoinPacks, data.coins.size());
    for (size_t i = 0; i < packs; ++i) {
        engine::Node& pack = engine::ui::NeedChild(*shop, "gold_store/itemGroup/item" + std::to_string(i + 1));
        SetText(engine::ui::NeedChild(pack, "Button/Text"), std::to_string(data.coins[i].diamond));
        SetText(engine::ui::NeedChild(pack, "itemBG/itemNum"), std::to_string(data.coins[i].coin));
    }
}

void eliminate_propMenu::sendBuyCoin(int cost) {
    if (isCoinLoad) return;
    isCoinLoad = true;
    engine::HttpForm form;
    // Only the diamond price is sent; the coin amount in the confirmation is just shown to the
    // player.
    form.Add("diamond", std::to_string(cost));
    engine::Ref<eliminate_propMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/get_coin", std::move(form), [self](const std::string& reply) {
        eliminate_propMenu* bar = self.TryGet();
        if (!bar) return;
        // Cleared ahead of the checks below, so that every reply, even an unreadable one, allows
        // another purchase.
        bar->isCoinLoad = false;
        const auto read = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
        if (!read) {
            AnimationMgr::ToastTip(nullptr, kNetworkToast);
            return;
        }
        if (NetMgr::CallBack::IsNoError(*read)) {
            AnimationMgr::ToastTip(nullptr, kBoughtToast);
        } else if (read->code == 0) {
            // As in onBought, a failure with code 0 leads to a shop, here the diamond store since
            // coins are paid for in diamonds.
            bar->createDiamondsMenu();
        }
    });
}
