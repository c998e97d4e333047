#pragma once
// The share menu: shares the server's link through WeChat and, once the
// server has counted a successful share this menu started, shows its reward.

#include "account/WeChatModule.h"
#include "foundation/Get_Share_Link.h"
#include "hall/HallMenu.h"

#include <array>
#include <vector>

class hallMgr;

class hall_shareMenu : public HallMenu {
public:
    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::Node> rewardMenu;
    engine::Ref<engine::Node> rewardBG;
    std::vector<Hall_Net::Wechat_Share_Link> wechatShare;  // empty until the contents arrive
    std::array<engine::Ref<engine::Node>, 3> showIconList;  // hearts, gold, diamonds
    bool isAnimation = false;
    bool isWechatShare = false;  // this menu started a share whose result is awaited

    static inline const std::string kFallbackTitle = "Plumora";
    static inline const std::string kFallbackSummary =
        "欢迎来到Plumora的世界！穿过糖果山脉和巧克力熔岩收集四散各处的糖果之星吧。";
    // The game's landing page, shared before any share contents arrived.
    static std::string FallbackUrl();

    void openShareMenu();
    void GetShareLink();
    void ShareSuccess();
    void initButton();
    void initReward();
    void openReward(const Hall_Net::Wechat_Share_Reward& reward);
    void rewardFly();
    void WXShareCallBack(const Quon::Kesh::WeChatModule::wxCallbackStruct& res);

    void Awake() override;
    void OnDestroy() override;

private:
    void Share();
};
