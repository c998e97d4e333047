#pragma once
// The panel before each attempt: the impact ball, the no-die board and the
// extra balls, each bought with diamonds unless the bag holds it. Start
// redeems the chosen items on the server, applies their effects and begins
// play (or the level's tutorial).

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"

#include <map>
#include <string>

namespace Quon::DZK {

class BuyProp : public engine::Component {
public:
    static constexpr int kNoDie = 1006;
    static constexpr int kExtraBalls = 1007;
    static constexpr int kImpact = 1008;

    struct propInfo {
        int game_id = 0;
        int id = 0;
        std::string item_name;
        int itype = 0;
        int price = 0;
    };

    static inline std::map<int, propInfo> propInfoDic;

    bool isTouch = false;
    bool haveBuy = false;
    bool Prop_1 = false;  // impact ball
    bool Prop_2 = false;  // no-die board
    bool Prop_3 = false;  // extra balls
    int PropUseNum = 0;
    int UserZSNum = 0;
    std::map<int, int> packPropNum;

    void Start() override;
    bool WantsUpdate() const override { return false; }

    void BuyButton();
    void UseProp();
    void StartGame();

    // Reply readers, exposed for the tests.
    void ReadDiamonds(const std::string& reply);
    void ReadBag(const std::string& reply);
    void ReadCatalogue(const std::string& reply);

private:
    void OnButton(engine::Node& node);
    void ShowTips(const std::string& text);
    void Toggle(int id, bool& selected);
    void ShowItem(int id, bool selected);
    void ShowStartButtons();
    void GetDiamonds();
    void GetBag();
    void GetCatalogue();
    void Exchange(const std::string& ids);
    void Redeem(int id);
    void Applied(int id);
    engine::Node* Item(int id);
    bool Selected(int id) const;

    std::map<int, bool> applied_;  // redeemed in this panel: never applied twice

    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::BuyProp",
                                                                         [] { propInfoDic.clear(); }};
};

}  // namespace Quon::DZK
