#pragma once
// The prop bar under the board: the five props with the counts the player
// owns, the explanation of the selected one, its use (spent on the server,
// then handed to the board) and, for a prop the player has none of, the buy
// confirmation with the gold shop and the diamond store behind it. A prop
// the board would not take is never spent.

#include "foundation/Get_Bag_Data.h"
#include "foundation/Get_Hall_Store.h"
#include "match3/Eliminate_Net.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
struct Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class eliminate_buyTipMenu;
class eliminate_menu;

class eliminate_propMenu : public engine::Component {
public:
    static constexpr const char* kTemplate = "Eliminate/UI/propMenu";
    static constexpr const char* kBuyTipTemplate = "Pub_Hall/buyTipMenu";
    static constexpr const char* kStoreTemplate = "Pub_UI/pubstoreMenu";
    static constexpr int kSteps = 1001;
    static constexpr int kHammer = 1002;
    static constexpr int kNine = 1003;
    static constexpr int kColor = 1004;
    static constexpr int kReset = 1005;
    static constexpr int kArmed = 4000;  // the board's code of an armed prop is its id + this
    static constexpr float kSlideFrom = -1000.0f;
    static constexpr float kSlideTime = 0.8f;

    static constexpr const char* kBoughtToast = "购买成功";
    static constexpr const char* kRefusedToast = "当前无法使用该道具";
    static constexpr const char* kSpentToast = "道具已扣除，但当前无法生效";
    static constexpr const char* kNoPriceToast = "道具信息获取中，请稍后再试";
    static constexpr const char* kNetworkToast = "网络请求失败，请稍后重试!";

    std::map<int, engine::Ref<engine::Node>> propBtnList;
    std::map<int, Hall_Net::Bag_Game_Item> bagItemList;
    engine::Ref<eliminate_menu> MainMenu;
    engine::Ref<engine::Node> buyMenu;
    engine::Ref<engine::Node> propTip;
    engine::Ref<engine::Node> propMask;
    engine::Ref<engine::Node> selectBox;
    engine::Ref<engine::Node> buyTipMenu;
    engine::Ref<engine::ui::Text> propName;
    engine::Ref<engine::ui::Text> propIntroduce;
    engine::Ref<engine::ui::Image> iconImage;
    int curPropType = 0;

    // Requests out; each is cleared on every reply, readable or not.
    bool isUseLoad = false;
    bool isBuyLoad = false;
    bool isCoinLoad = false;
    bool isCatalogueLoad = false;

    void Start() override;

    // Closes the selection: frame, mask, tip and use buttons; disarms the board.
    void cancalProp();
    void buyProp(int type);

    // The catalogue entry of prop `id`; null when the catalogue has none.
    static const Eliminate_Net::Eliminate_Prop_Data* catalogueEntry(int id);
    static bool IsGold(const Eliminate_Net::Eliminate_Prop_Data& prop) { return prop.itype == 1; }
    // Whether the board would apply or arm prop `id` now.
    static bool boardTakes(const eliminate_menu& board, int id);

private:
    void initProp();
    void onPropBtn(int id);
    void onUseBtn(int id);
    void setPropInformation(int type);
    void UpDateProp();
    void setPropData(const std::vector<Hall_Net::Bag_Game_Item>& items);
    void setUseBtnState(int type);
    void useProp(int id);
    void onUsed(int id, const std::string& reply);
    void useGameProp(int id);
    void setGameProp(int type);
    void onBought(const Eliminate_Net::Eliminate_Prop_Data& prop, const std::string& reply);
    void askCatalogue();
    void createDiamondsMenu();
    void createGoldMenu();
    void bindGoldStore(engine::Node& shop);
    void offerCoins(const engine::Ref<engine::Node>& pack);
    void UpdateStore();
    void setStore(const Hall_Net::Hall_Store_Data& data);
    void sendBuyCoin(int cost);
    void reportUse(int id) const;
    engine::Node& button(int id) const;
    std::shared_ptr<const engine::Sprite> iconSprite(int id) const;
    eliminate_buyTipMenu* buyTip() const;
};
