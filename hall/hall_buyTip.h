#pragma once
// The store's purchase confirmation: what is bought, for how many diamonds,
// and "buy" or "cancel". A confirmation buys at most once, however often
// "buy" is tapped while the dialog closes.

#include "hall/HallMenu.h"

#include <functional>
#include <string>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class hall_buyTip : public HallMenu {
public:
    engine::Ref<engine::ui::Text> buyText;
    engine::Ref<engine::ui::Image> itemIcon;
    engine::Ref<engine::ui::Text> numText;
    std::function<void()> curCall;

    // type 0 hearts, 1 gold, anything else challenge coupons.
    void openBuyTipMenu(const std::string& str, int num, int type, std::function<void()> call);

    void Awake() override;

protected:
    std::vector<std::string> CloseButtons() const override { return {}; }

private:
    void Buy();
    void Cancel();
};
