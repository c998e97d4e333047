#pragma once
// The chapter map: a vertical scroll of island cards (island 1 at the
// bottom). An island opens when the player's stars reach its threshold; each
// open island shows its stars and a gift the player can claim once the
// server says it is earned. Carried by "Hall/UI/bigLevel"; it creates the
// level pages and the gift panel itself.

#include "foundation/NumberMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <map>
#include <vector>

namespace engine {
class Node;
namespace ui {
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine

class hallMgr;
class hall_loopList;

class hall_loopBigList : public engine::Component {
public:
    static constexpr int kColourCount = 8;

    std::array<engine::Color, kColourCount> unLockColor;
    std::array<engine::Color, kColourCount> lockColor;
    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::ui::ScrollRect> levelScrollRect;
    engine::Ref<engine::Node> bigLevelMenu;
    engine::Ref<engine::Node> smallLevelMenu;
    std::vector<engine::Ref<engine::Node>> bigBtnList;
    bool isLoad = false;
    engine::Ref<engine::Node> bigRewardMenu;
    engine::Ref<engine::Node> bigRewardBG;
    int curBigLevelType = 0;
    bool isReward = false;
    std::array<engine::Ref<engine::Node>, 3> showIconList;

    hall_loopBigList();

    void unLock(const std::map<int, int>& bigLevelStars);
    void openSmalllevel();
    void openBigLevel();
    void initBigReward();
    void openBigReward(int type);
    void setRankReward(const RewardList& rewardList);
    void receiveRewards();
    void unLockReward(engine::Node& item, int type);
    void setPos();

    // The map's scroll position for last-played island index `b` of `n`.
    static float ScrollPosition(int b, int n);
    // Tints of island `index`; islands past the tables repeat them.
    engine::Color OpenColor(size_t index) const { return unLockColor[index % kColourCount]; }
    engine::Color ClosedColor(size_t index) const { return lockColor[index % kColourCount]; }

    void Awake() override;
    void Start() override;

private:
    void OnCardTap(int index);
    void OnGiftTap(int index);
    void Highlight();
    void CloseRewardMenu();
    void TintTitles(size_t card, bool open);
    hall_loopList* Pages() const;

    // A card's chapter number or name with the colour its template gives it.
    struct CardTitle {
        size_t card = 0;
        engine::Ref<engine::ui::Text> text;
        engine::Color open;
    };
    std::vector<CardTitle> titles_;
};
