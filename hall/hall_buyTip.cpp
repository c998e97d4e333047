/*
 * Asks the player to confirm a purchase and holds the purchase action until the answer.
 * openBuyTipMenu fills in the text, number and icon, stores the callback and opens the dialog. Buy
 * runs the stored callback and then closes; Cancel drops it and closes. Awake must have run before
 * openBuyTipMenu, because it binds the widgets written there.
 */
#include "hall/hall_buyTip.h"

#include "foundation/Hall_DataMgr.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

void hall_buyTip::Awake() {
    HallMenu::Awake();
    engine::Node& bg = engine::ui::NeedChild(GetNode(), "BG");
    buyText = &engine::ui::NeedComponent<engine::ui::Text>(bg, "tipText");
    itemIcon = &engine::ui::NeedComponent<engine::ui::Image>(bg, "tipText/rewards/ItemIcon");
    numText = &engine::ui::NeedComponent<engine::ui::Text>(bg, "tipText/rewards/Text");
    engine::ui::OnClick(engine::ui::NeedChild(bg, "buyBtn"), *this, [this] { Buy(); });
    engine::ui::OnClick(engine::ui::NeedChild(bg, "cancelBtn"), *this, [this] { Cancel(); });
}

void hall_buyTip::openBuyTipMenu(const std::string& str, int num, int type, std::function<void()> call) {
    buyText->SetText(str);
    numText->SetText(std::to_string(num));
    const char* sprite = type == 0 ? "itemIcon_heart" : type == 1 ? "itemIcon_coin" : "itemIcon_challengeVouchers";
    itemIcon->SetSprite(Hall_DataMgr::GetItemSprite(sprite));
    curCall = std::move(call);
    // Above the top and bottom bars, which were made after it.
    GetNode().SetAsLastSibling();
    OpenMenu();
}

void hall_buyTip::Buy() {
    // Taken out before it runs: a second tap while the dialog closes finds nothing to buy.
    std::function<void()> call = std::move(curCall);
    // A moved-from std::function may still hold something, so it is emptied explicitly; the check
    // for a second tap relies on that.
    curCall = nullptr;
    if (!call) return;
    call();
    CloseMenu();
}

void hall_buyTip::Cancel() {
    curCall = nullptr;
    CloseMenu();
}
