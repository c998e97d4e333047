#pragma once
// The link-up props: the force link (item 1009, bought for diamonds) makes
// the next link ignore paths; the hint (item 1010, bought for gold) shakes a
// linkable pair. Shows the counts, uses one, or buys one when none is left.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "tiles/shell/SpeedLinkup_Net.h"

#include <optional>
#include <string>

class PropManager : public engine::Component {
public:
    static constexpr int kForce = 1009;
    static constexpr int kTips = 1010;

    static inline bool forceState = false, tipsState = false;
    static inline std::optional<SpeedLinkup_Net::Game_items> forceData, tipsData;
    static inline int forcePrice = 0, tipsPrice = 0;
    static inline int BuyPropType = kForce;

    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

    void InitUI();
    void GetMyItems();
    void GetPropPrice();
    void UpdateUI();
    void ForcePorpClick();
    void TipsPorpClick();
    void UpdatePropMesUI();
    void UseProp();
    void ShowBuyPropPanel();
    void HideBuyPropPanel();
    void HidePropPanel();
    void HidePropMsgPanel(bool hide);
    void GetSelfProduct();
    void DiamondBuyProp();

    bool BuyBusy() const { return buyBusy_; }

    static void Reset();
    static inline const engine::ProcessState::Registration processState_{"PropManager", &Reset};

private:
    void Choose(int type);
    int Owned(int type) const;
    engine::Node& Need(const std::string& path) const;
    std::string GameIdText() const;

    int diamondCount = 0;
    int coinCount = 0;
    bool buyBusy_ = false;  // the totals or exchange request is out
};
