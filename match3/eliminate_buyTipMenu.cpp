/*
 * Asks for one confirmation at a time and runs its outcome after the panel has closed. The two
 * open methods differ in what they leave in curCall: empty for a prop, so that buying goes to the
 * bar's buyProp, or the action to run for a coin package. initTip must come first, since it fills
 * the references the others use.
 */
#include "match3/eliminate_buyTipMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/Hall_DataMgr.h"
#include "match3/eliminate_propMenu.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

void eliminate_buyTipMenu::initTip(eliminate_propMenu& bar) {
    propMenu = &bar;
    engine::Node& bg = engine::ui::NeedChild(GetNode(), "BG");
    menuBG = &bg;
    buyText = &engine::ui::NeedComponent<engine::ui::Text>(bg, "tipText");
    numText = &engine::ui::NeedComponent<engine::ui::Text>(bg, "tipText/rewards/Text");
    itemIcon = &engine::ui::NeedComponent<engine::ui::Image>(bg, "tipText/rewards/ItemIcon");
    numText->GetNode().SetActive(false);
    engine::ui::OnClick(engine::ui::NeedChild(bg, "buyBtn"), *this, [this] { onBuy(); });
    engine::ui::OnClick(engine::ui::NeedChild(bg, "cancelBtn"), *this, [this] { onCancel(); });
    // Hidden last, once the parts are found and the buttons bound.
    GetNode().SetActive(false);
}

// A price of 10 in diamonds gives "是否花费10钻石购买" followed by the item name.
std::string eliminate_buyTipMenu::PropQuestion(const Eliminate_Net::Eliminate_Prop_Data& prop) {
    return "是否花费" + std::to_string(prop.price) + (eliminate_propMenu::IsGold(prop) ? "游戏币" : "钻石") + "购买" +
           prop.item_name;
}

bool eliminate_buyTipMenu::openBuyTipMenu(int index, std::shared_ptr<const engine::Sprite> sprite) {
    const Eliminate_Net::Eliminate_Prop_Data* prop = eliminate_propMenu::catalogueEntry(index);
    // Leaves before any state changes, so a failed request does not disturb what the panel holds.
    if (!prop) return false;
    curPropType = index;
    // Drops an action left by a package offer, which would otherwise run instead of the prop
    // purchase.
    curCall = nullptr;
    buyText->SetText(PropQuestion(*prop));
    numText->GetNode().SetActive(false);
    itemIcon->SetSprite(std::move(sprite));
    show();
    return true;
}

void eliminate_buyTipMenu::openBuyTip(const std::string& str, int num, int type, std::function<void()> call) {
    itemIcon->SetSprite(Hall_DataMgr::GetItemSprite(type != 0 ? "itemIcon_coin" : "itemIcon_heart"));
    buyText->SetText(str);
    numText->SetText(std::to_string(num));
    numText->GetNode().SetActive(true);
    curCall = std::move(call);
    show();
}

void eliminate_buyTipMenu::show() {
    // Makes the buttons work again for this opening.
    isClosing_ = false;
    GetNode().SetActive(true);
    AnimationMgr::ShowMenu(*menuBG, nullptr);
}

void eliminate_buyTipMenu::onBuy() {
    if (isClosing_) return;
    // Blocks both buttons while the panel animates out, so a double tap cannot buy twice or buy
    // and cancel.
    isClosing_ = true;
    engine::Ref<eliminate_buyTipMenu> self(this);
    AnimationMgr::HideMenu(*menuBG, [self] {
        eliminate_buyTipMenu* tip = self.TryGet();
        if (!tip) return;
        // Taken out before it runs: the action belongs to this opening only.
        std::function<void()> call = std::move(tip->curCall);
        tip->curCall = nullptr;
        tip->GetNode().SetActive(false);
        if (call) {
            // Runs after the panel is hidden and curCall emptied, so the action may open the panel
            // again without its state being wiped.
            call();
        } else if (eliminate_propMenu* bar = tip->propMenu.TryGet()) {
            bar->buyProp(tip->curPropType);
        }
    });
}

void eliminate_buyTipMenu::onCancel() {
    if (isClosing_) return;
    isClosing_ = true;
    engine::Ref<eliminate_buyTipMenu> self(this);
    AnimationMgr::HideMenu(*menuBG, [self] {
        eliminate_buyTipMenu* tip = self.TryGet();
        if (!tip) return;
        tip->curCall = nullptr;
        tip->GetNode().SetActive(false);
        // The bar is told of a cancel in either mode, a package offer included.
        if (eliminate_propMenu* bar = tip->propMenu.TryGet()) bar->cancalProp();
    });
}
