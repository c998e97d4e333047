#pragma once
// The lobby's frame: the top bar with hearts (out of 30), gold, diamonds and
// the time to the next heart, and the bottom bar's three tabs (chapter map,
// store, ranking). It turns the server's Unix time of the next heart into a
// countdown and refreshes the hearts when that time comes.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace Hall_Net {
struct Get_User_Data;
struct User_Gold_Data;
struct User_Health_Data;
}  // namespace Hall_Net

class hallMgr;

class hall_frameMenu : public engine::Component {
public:
    // Seconds between two countdown ticks.
    static constexpr float kTick = 0.2f;
    // While the next heart's time is already past, the countdown asks for the
    // hearts at most this often (game seconds), so a server that answers a
    // stale time is not flooded.
    static constexpr double kOverdueRetry = 3.0;

    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::Node> topFrame;
    engine::Ref<engine::Node> bottomFrame;
    std::array<engine::Ref<engine::ui::Text>, 4> topTextList;  // hearts, gold, diamonds, countdown
    bool isUpdateHealth = false;
    float nextTime = 0.0f;

    // The current Unix time in whole seconds (tests put a virtual clock here).
    std::function<int64_t()> unixNow;

    void UpdateCoin();
    void UpdateHealth();
    void setTopData(const Hall_Net::Get_User_Data& data);
    void setTopData(const Hall_Net::User_Gold_Data& data);
    void setHealth(const Hall_Net::User_Health_Data& data);
    void setRankLevel();
    void setHealthCountDown();

    // "mm:ss" of the seconds left; minutes count past 59 ("65:00").
    static std::string CountdownText(int64_t secondsLeft);

    void Awake() override;

private:
    void initUI();
    void initBtn();
    void SelectTab(int tab);
    void SetHearts(int health);
    void SetTotals(int health, int coin, int diamond);

    std::array<engine::Ref<engine::ui::Button>, 3> tabs_;
    double lastOverdueRequest_ = -1.0e9;
};
