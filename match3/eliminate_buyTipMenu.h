#pragma once
// The buy confirmation over the prop bar: one prop for its catalogue price,
// or a coin package of the gold shop for diamonds. Buy and cancel act once
// per opening, when the panel has animated out.

#include "match3/Eliminate_Net.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Node;
struct Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class eliminate_propMenu;

class eliminate_buyTipMenu : public engine::Component {
public:
    engine::Ref<eliminate_propMenu> propMenu;
    engine::Ref<engine::Node> menuBG;
    engine::Ref<engine::ui::Text> buyText;
    engine::Ref<engine::ui::Text> numText;
    engine::Ref<engine::ui::Image> itemIcon;
    // What "buy" runs; when empty it buys curPropType.
    std::function<void()> curCall;
    int curPropType = 0;

    // Finds the panel's parts, binds its buttons and hides it.
    void initTip(eliminate_propMenu& bar);
    // Offers a prop at its catalogue price; false, and nothing opens, when
    // the catalogue has no entry for it.
    bool openBuyTipMenu(int index, std::shared_ptr<const engine::Sprite> sprite);
    // Confirms a coin package (type 1: coins, 0: hearts).
    void openBuyTip(const std::string& str, int num, int type, std::function<void()> call);

    // "是否花费" + price + currency + "购买" + name.
    static std::string PropQuestion(const Eliminate_Net::Eliminate_Prop_Data& prop);

private:
    void show();
    void onBuy();
    void onCancel();

    bool isClosing_ = false;  // the panel animates out: its buttons are spent
};
