#pragma once
// The panel that ends a level: the win panel (stars, rewards, next or back)
// or the fail panel (revive for diamonds, or give up). A win is reported to
// the server when its panel opens, a loss only when the player gives up; the
// win buttons wait for that reply, and every leaving button acts once.

#include "account/WeChatModule.h"
#include "foundation/Get_Share_Link.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}
class eliminate_game;

class eliminate_endMenu : public engine::Component {
public:
    static constexpr const char* kTemplate = "Pub_Elim/endMenu";
    static constexpr const char* kStarTemplate = "Eliminate/Prefabs/starEvaluate";
    static constexpr int kGameId = 4;
    static constexpr int kReviveSteps = 10;
    static constexpr const char* kRevivedToast = "续关成功";

    static constexpr const char* kNoWeChatToast = "未识别到微信应用程序，请配合微信使用";
    // Shared before the share contents arrive (a setting may name others).
    static constexpr const char* kDefaultShareTitle = "Plumora";
    static constexpr const char* kDefaultShareSummary = "差一点就过关了，快来帮我一把！";

    void Start() override;
    void OnDestroy() override;
    void openEnd(bool isWin, int stars, int score);
    void WXShareCallBack(const Quon::Kesh::WeChatModule::wxCallbackStruct& res);

    bool isLoad = false;
    bool isAnimation = false;
    bool isContinue = false;
    int curDiamonds = 50;
    std::vector<Hall_Net::Wechat_Share_Link> wechatShare;
    // This menu started a share whose result is awaited.
    bool isWechatShare = false;

private:
    engine::Node& winPanel() const;
    void bindButtons();
    void setRes();
    void getDiamonds();
    void sendGameEnd(bool isWin, int stars, int score);
    void onNext(bool isNext);
    void setRewardEnd(bool isNext);
    void giveUp();
    void useProp();
    void revived(bool toastAtOnce);
    void GetShareLink();
    void share();

    engine::Ref<engine::Node> failMenu_;
    engine::Ref<engine::Node> winMenu_;
    engine::Ref<engine::Node> finalwinMenu_;
    engine::Ref<engine::Node> starAnimation_;
    engine::Ref<engine::Node> curTransform_;
};
