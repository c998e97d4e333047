/*
 * Shows the win reward popup: it asks the server for the player's totals, slides in showing them
 * without the reward, flies reward icons to their counters, then shows the full totals and
 * continues. Control passes through callbacks, from openAwardMenu to OnCheckProduct, ShowAward,
 * StartFlights, Complete and RunContinuation. If the reply cannot be used, the popup stays hidden
 * and the continuation runs directly. Later steps rely on startPos, topHeight, userData and
 * curCall, which Open and ShowAward fill in first.
 */
#include "foundation/common_award.h"

#include "foundation/DataMgrScenes.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "foundation/TweenHelpers.h"
#include "platform/anim/Tween.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/services/HttpForm.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <exception>

namespace {

constexpr const char* kHealthGroup = "status_physicalStrength";
constexpr const char* kGoldGroup = "status_gold";
constexpr const char* kDiamondsGroup = "status_diamonds";

// The node's own rectangle comes first, then a Canvas component; a node with neither counts as
// height 0.
float HeightOf(const engine::Node& node) {
    if (const auto* rect = engine::ui::RectTransform::Of(node)) return rect->Size().y;
    if (const auto* canvas = node.GetComponent<engine::ui::Canvas>()) return canvas->Size().y;
    return 0.0f;
}

// A level the catalogue does not hold gives nothing to fly rather than a
// win screen that never continues.
RewardList CurrentRewards() {
    try {
        return LevelDataMgr::GetLevelReward();
    } catch (const std::exception& e) {
        engine::Log::Errorf("reward popup: no rewards for level {}: {}", LevelDataMgr::GetCurLevel(), e.what());
        return {0, 0, 0};
    }
}

void SetLabel(engine::Node& popup, const char* group, int value) {
    engine::Node* label = popup.Find(std::string(group) + "/Text");
    auto* text = label ? label->GetComponent<engine::ui::Text>() : nullptr;
    if (text) text->SetText(std::to_string(value));
}

}  // namespace

void common_award::openAwardMenu(engine::Node* canvas, engine::Vec3 healthPos, engine::Vec3 goldPos,
                                 engine::Vec3 diamondsPos, Call call) {
    // A repeated call stops here, so it sends no second request and its continuation is dropped.
    if (!Open(canvas, healthPos, goldPos, diamondsPos, std::move(call))) return;
    Quon::Kesh::Net::Post("/app/game/check_product", engine::HttpForm{},
                          [self = engine::Ref<common_award>(this)](const std::string& reply) {
                              if (common_award* award = self.TryGet()) award->OnCheckProduct(reply);
                          });
}

bool common_award::Open(engine::Node* canvas, engine::Vec3 healthPos, engine::Vec3 goldPos, engine::Vec3 diamondsPos,
                        Call call) {
    if (isLoad) return false;
    isLoad = true;
    // The order is fixed: StartFlights reads hearts at index 0, gold at 1 and diamonds at 2.
    startPos.push_back(healthPos);
    startPos.push_back(goldPos);
    startPos.push_back(diamondsPos);
    curCall = std::move(call);
    engine::Node& self = GetNode();
    // Half of each height puts the popup's top edge level with the canvas's when both are centred:
    // a canvas 1920 high and a popup 200 high give 960 - 100 = 860. The parent stands in for a
    // null canvas, so one of the two must exist.
    topHeight = HeightOf(canvas ? *canvas : *self.Parent()) * 0.5f - HeightOf(self) * 0.5f;
    self.SetLocalPosition({0.0f, topHeight + kHiddenRise, 0.0f});
    // Hidden as well as raised: nothing of it shows until the totals are in.
    self.SetActive(false);
    return true;
}

void common_award::OnCheckProduct(const std::string& reply) {
    const auto gold = NetMgr::CallBack::Read<Hall_Net::Get_User_Gold>(reply);
    if (!gold || !NetMgr::CallBack::IsNoError(*gold)) {
        RunContinuation();
        return;
    }
    ShowAward(gold->data, CurrentRewards());
}

void common_award::ShowAward(const Hall_Net::User_Gold_Data& data, RewardList rewards) {
    userData.push_back(data);
    // The totals in the reply already include the reward, so it is taken off for display: 120
    // coins with a reward of 20 start at 100, and Complete later sets 120.
    SetTotals(data.health - rewards[NumberMgr::kHearts], data.coin - rewards[NumberMgr::kGold],
              data.diamond - rewards[NumberMgr::kDiamonds]);
    engine::Node& self = GetNode();
    self.SetActive(true);
    self.SetAsLastSibling();
    const float restY = DataMgrScenes::judgeIPhone14() ? topHeight - kIPhone14Drop : topHeight;
    // The flights wait for the slide to end because FlyIcons reads each target position once;
    // started earlier, the icons would head for where the counters were mid-slide.
    engine::anim::Tween::LocalMoveY(self, restY, kSlideTime)
        .OnComplete([award = engine::Ref<common_award>(this), rewards] {
            if (common_award* popup = award.TryGet()) popup->StartFlights(rewards);
        });
}

void common_award::StartFlights(RewardList rewards) {
    // A negative amount counts as none, both for the icons and for choosing which flight finishes
    // the popup.
    const int hearts = std::max(0, rewards[NumberMgr::kHearts]);
    const int gold = std::max(0, rewards[NumberMgr::kGold]);
    const int diamonds = std::max(0, rewards[NumberMgr::kDiamonds]);
    const engine::Ref<common_award> self(this);
    // The icon is looked up on landing rather than now, so a popup gone by then is simply skipped.
    const auto pulse = [self](const char* group) -> Call {
        return [self, group] {
            common_award* award = self.TryGet();
            if (engine::Node* icon = award ? award->Icon(group) : nullptr) TweenHelpers::Pulse(*icon);
        };
    };
    const Call complete = [self] {
        if (common_award* award = self.TryGet()) award->Complete();
    };
    const auto then = [](Call first, Call second) -> Call {
        return [first, second] {
            first();
            second();
        };
    };

    Call onLastHeart = pulse(kHealthGroup);
    Call onLastDiamond = pulse(kDiamondsGroup);
    // Complete must be tied to exactly one landing, or the continuation would wait forever. Gold
    // takes it if there is any, then diamonds, then hearts: with 3 hearts, 2 diamonds and no gold,
    // it runs when the second diamond lands. With nothing to fly it runs at once.
    if (gold == 0) {
        // All flights take as long, so the last icon made lands last.
        if (diamonds > 0) {
            onLastDiamond = then(onLastDiamond, complete);
        } else if (hearts > 0) {
            onLastHeart = then(onLastHeart, complete);
        } else {
            Complete();
            return;
        }
    }
    FlyIcons(hearts, "itemIcon_heart", startPos[0], kHealthGroup, onLastHeart);
    FlyIcons(diamonds, "itemIcon_diamond", startPos[2], kDiamondsGroup, onLastDiamond);
    // The number of coins is random and unrelated to the amount, so 500 gold does not create 500
    // nodes. It has to be at least 1, since complete hangs on the last coin.
    if (gold > 0) FlyIcons(NumberMgr::GetRandom(1, 10), "itemIcon_coin", startPos[1], kGoldGroup, complete);
}

void common_award::FlyIcons(int count, const std::string& sprite, engine::Vec3 from, const char* target, Call onLast) {
    const engine::Node* aim = Icon(target);
    // Without the counter's icon, the flight ends at the popup itself, so onLast is still reached.
    const engine::Vec3 to = aim ? aim->Position() : GetNode().Position();
    const auto picture = Hall_DataMgr::GetItemSprite(sprite);
    for (int i = 0; i < count; ++i) {
        engine::Node& icon = GetNode().AddChild(sprite);
        engine::ui::RectTransform::Ensure(icon).SetSizeDelta({kIconSize, kIconSize});
        auto& image = icon.AddComponent<engine::ui::Image>();
        image.SetSprite(picture);
        image.SetRaycastTarget(false);
        icon.SetLocalScale({1.0f, 1.0f, 1.0f});
        // Only the last icon carries onLast. A count of 0 makes no icon and therefore no call,
        // which is why StartFlights does not hang complete on an empty kind.
        Call own = i == count - 1 ? onLast : Call{};
        TweenHelpers::Attract(icon, from, to, [node = engine::Ref<engine::Node>(&icon), own] {
            if (own) own();
            // Landed icons are only hidden; they remain children of the popup and go when it does.
            if (engine::Node* flown = node.TryGet()) flown->SetActive(false);
        });
    }
}

void common_award::Complete() {
    MusicMgr::AudioPlay(kVoice);
    if (!userData.empty()) {
        // ShowAward stored the reply's totals here, unreduced.
        const Hall_Net::User_Gold_Data& total = userData.front();
        SetTotals(total.health, total.coin, total.diamond);
    }
    auto sequence = engine::anim::Sequence::Create(GetWorld());
    if (engine::Node* coin = Icon(kGoldGroup)) {
        sequence.Append(TweenHelpers::Pulse(*coin));
    } else {
        // Matches the length of a pulse (0.2 s up, 0.2 s back), so a missing coin icon does not
        // bring the continuation forward.
        sequence.AppendInterval(0.4f);
    }
    sequence.AppendInterval(kWaitAfterPulse)
        .AppendCallback([self = engine::Ref<common_award>(this)] {
            if (common_award* award = self.TryGet()) award->RunContinuation();
        })
        .SetTarget(GetNode());
}

void common_award::RunContinuation() {
    // At most once: the continuation leaves the scene.
    Call call = std::move(curCall);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    curCall = nullptr;
    if (call) engine::Guard("reward popup continuation", call);
}

void common_award::SetTotals(int health, int coin, int diamond) {
    engine::Node& self = GetNode();
    SetLabel(self, kHealthGroup, health);
    SetLabel(self, kGoldGroup, coin);
    SetLabel(self, kDiamondsGroup, diamond);
}

// Null when the template lacks the group or its icon; callers check for that.
engine::Node* common_award::Icon(const char* group) const { return GetNode().Find(std::string(group) + "/Icon"); }
