#pragma once
// The reward popup "Award": after a won level it fetches the player's
// totals, slides in at the top of its host, flies the level's rewards from
// the win screen into the totals, plays the voice line and runs the
// caller's continuation. It opens once in its life.

#include "foundation/Get_User_Gold.h"
#include "foundation/NumberMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

class common_award : public engine::Component {
public:
    using Call = std::function<void()>;

    Call curCall;
    std::vector<engine::Vec3> startPos;  // hearts, gold, diamonds
    std::vector<Hall_Net::User_Gold_Data> userData;
    bool isLoad = false;
    float topHeight = 0.0f;

    static constexpr float kHiddenRise = 200.0f;
    static constexpr float kSlideTime = 0.1f;
    static constexpr float kIPhone14Drop = 14.0f;
    static constexpr float kIconSize = 60.0f;
    static constexpr float kWaitAfterPulse = 0.5f;
    static inline const std::string kVoice = "Hall/Music/Voice/menu_game_getmoney";

    // Opens the popup and asks for the totals; the reply goes to
    // OnCheckProduct. A second call does nothing.
    void openAwardMenu(engine::Node* canvas, engine::Vec3 healthPos, engine::Vec3 goldPos, engine::Vec3 diamondsPos,
                       Call call);
    // The first half of openAwardMenu without the request: false when
    // already open.
    bool Open(engine::Node* canvas, engine::Vec3 healthPos, engine::Vec3 goldPos, engine::Vec3 diamondsPos,
              Call call);
    // A refused or failed reply still runs the continuation (the reply
    // checker has told the player), so the win screen is never a dead end.
    void OnCheckProduct(const std::string& reply);
    // Shows `data` less `rewards`, slides in and flies the rewards.
    void ShowAward(const Hall_Net::User_Gold_Data& data, RewardList rewards);

private:
    void StartFlights(RewardList rewards);
    void FlyIcons(int count, const std::string& sprite, engine::Vec3 from, const char* target, Call onLast);
    void Complete();
    void RunContinuation();
    void SetTotals(int health, int coin, int diamond);
    engine::Node* Icon(const char* group) const;
};
