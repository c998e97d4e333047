/*
 * Plays the settlement as a chain of tweens, each stage started by the one before. reloadUI stores
 * the input, works out the final total and runs the clock down; LoadScore then animates the score
 * and the bar, and ShowSuccessPanel reports total and stars through done_. The tween callbacks
 * hold a Ref to the panel and do nothing if it is gone.
 */
#include "tiles/shell/SettlementPanelBase.h"

#include "platform/anim/Tween.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using engine::anim::Tween;

void SettlementPanelBase::Awake() {
    engine::Node& self = GetNode();
    txtTime = &engine::ui::NeedComponent<engine::ui::Text>(self, "BG/txtTime");
    txtScore = &engine::ui::NeedComponent<engine::ui::Text>(self, "BG/txtScore");
    slider = &engine::ui::NeedComponent<engine::ui::Slider>(self, "BG/slider");
    star1 = &engine::ui::NeedComponent<engine::ui::RectTransform>(self, "BG/slider/star1");
    star2 = &engine::ui::NeedComponent<engine::ui::RectTransform>(self, "BG/slider/star2");
}

std::string SettlementPanelBase::ClockText(float seconds) {
    // Negative time counts as 0 and fractions are dropped: 75.9 gives 01:15 and 59.9 gives 00:59.
    const int s = seconds > 0.0f ? static_cast<int>(seconds) : 0;
    if (seconds / 60.0f < 1.0f) return fmt::format("00:{:02d}", s % 60);
    return fmt::format("{:02d}:{:02d}", s / 60, s % 60);
}

int SettlementPanelBase::StarsFor(int total, int score1, int score2, int score3) {
    int stars = 0;
    // A total equal to a threshold earns its star. With 100, 200 and 300, a total of 99 gives 0
    // stars, 200 gives 2 and 300 gives 3.
    if (score1 <= total && total < score2) stars = 1;
    if (score2 <= total && total < score3) stars = 2;
    if (total >= score3) stars = 3;
    return stars;
}

float SettlementPanelBase::BarValue(int total, int score3) {
    if (score3 <= 0) return 1.0f;
    return std::min(1.0f, static_cast<float>(total) / static_cast<float>(score3));
}

float SettlementPanelBase::MarkerX(int threshold, int score3) {
    if (score3 <= 0) return kBarWidth / 2.0f;
    // Positions count from the bar's centre, so its ends are -275 and 275. A threshold of 100 with
    // score3 at 400 lands at -137.5.
    return -kBarWidth / 2.0f + kBarWidth * static_cast<float>(threshold) / static_cast<float>(score3);
}

void SettlementPanelBase::reloadUI(const SettlementInput& input, std::function<void(int, int)> done) {
    input_ = input;
    done_ = std::move(done);
    slider->SetValue(0.0f);
    star1->SetAnchoredPosition({-kBarWidth / 2.0f, 0});
    star2->SetAnchoredPosition({-kBarWidth / 2.0f, 0});
    score = input.score;
    second = input.second;
    txtScore->SetText(std::to_string(score));
    // Each whole second left adds 20 points: a score of 300 with 12.7 s left becomes 540.
    allScore = score + (input.timeBonus ? 20 * static_cast<int>(second) : 0);
    star1->SetAnchoredPosition({MarkerX(input.score1, input.score3), 0});
    star2->SetAnchoredPosition({MarkerX(input.score2, input.score3), 0});
    allValue = BarValue(allScore, input.score3);
    txtTime->SetText(ClockText(second));

    engine::Ref<SettlementPanelBase> self(this);
    Tween::Value(second, 0.0f, 1.0f, [self](float v) {
        // The zero step is left to OnComplete, which writes the final 00:00.
        if (auto* panel = self.TryGet(); panel && v > 0.0f) panel->txtTime->SetText(ClockText(v));
    })
        .SetTarget(*this)
        .OnComplete([self] {
            auto* panel = self.TryGet();
            if (!panel) return;
            panel->txtTime->SetText("00:00");
            panel->second = 0.0f;
            panel->LoadScore();
        });
}

void SettlementPanelBase::LoadScore() {
    engine::Ref<SettlementPanelBase> self(this);
    Tween::Value(static_cast<float>(score), static_cast<float>(allScore), 1.5f, [self](float v) {
        if (auto* panel = self.TryGet()) panel->txtScore->SetText(std::to_string(static_cast<int>(std::floor(v))));
    }).SetTarget(*this);
    // The bar runs 2.2 s against 1.5 s for the score, so its end is the one that opens the win
    // panel.
    Tween::Value(0.0f, allValue, 2.2f, [self](float v) {
        if (auto* panel = self.TryGet()) panel->slider->SetValue(v);
    })
        .SetTarget(*this)
        .OnComplete([self] {
            if (auto* panel = self.TryGet()) panel->ShowSuccessPanel();
        });
}

void SettlementPanelBase::ShowSuccessPanel() {
    // Writes the exact integer total, whatever the last rounded-down float step showed.
    txtScore->SetText(std::to_string(allScore));
    const int stars = StarsFor(allScore, input_.score1, input_.score2, input_.score3);
    if (done_) done_(allScore, stars);
}
