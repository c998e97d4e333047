#pragma once
// The win settlement: counts the clock down to zero, then the score up to
// the level total while the bar fills towards the three-star score, then
// opens the win panel with its stars.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace engine::ui {
class Text;
class Slider;
class RectTransform;
}  // namespace engine::ui

struct SettlementInput {
    int score = 0;        // before the time bonus
    float second = 0.0f;  // clock left (0 for a game without one)
    bool timeBonus = true;
    int score1 = 0, score2 = 0, score3 = 0;
};

class SettlementPanelBase : public engine::Component {
public:
    static constexpr float kBarWidth = 550.0f;

    void Awake() override;
    bool WantsUpdate() const override { return false; }

    // Starts the settlement; `done` opens the win panel with the total.
    void reloadUI(const SettlementInput& input, std::function<void(int allScore, int starCount)> done);

    // "mm:ss" of whole seconds (fraction dropped) as the clocks show it.
    static std::string ClockText(float seconds);
    // 1, 2 or 3 stars by the thresholds, tested in order so the last rule
    // that holds wins; 0 when none holds.
    static int StarsFor(int total, int score1, int score2, int score3);
    // Bar value of a total and a marker's x for a threshold; a three-star
    // score of 0 or less fills the bar and puts the markers at its end.
    static float BarValue(int total, int score3);
    static float MarkerX(int threshold, int score3);

    int AllScore() const { return allScore; }
    float AllValue() const { return allValue; }

private:
    void LoadScore();
    void ShowSuccessPanel();

    engine::Ref<engine::ui::Text> txtTime, txtScore;
    engine::Ref<engine::ui::Slider> slider;
    engine::Ref<engine::ui::RectTransform> star1, star2;
    float second = 0.0f;
    int allScore = 0;
    int score = 0;
    float allValue = 0.0f;
    SettlementInput input_;
    std::function<void(int, int)> done_;
};
