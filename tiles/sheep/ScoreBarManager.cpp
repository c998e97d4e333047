/*
 * Keeps the score and the combo countdown, and shows both on the top bar. AddScore opens or renews
 * the combo window, and Update drains it and ends the combo when it has run out.
 */
#include "tiles/sheep/ScoreBarManager.h"

#include "platform/core/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateWiring.h"
#include "tiles/shell/ShellText.h"

#include <fmt/format.h>

namespace {
engine::Ref<ScoreBarManager> instance;
}

ScoreBarManager* ScoreBarManager::Instance() { return instance.TryGet(); }

void ScoreBarManager::Reset() {
    times = 0;
    score = 0;
}

void ScoreBarManager::Awake() { instance = this; }

engine::Node& ScoreBarManager::Top(const std::string& path) const { return engine::ui::NeedChild(GetNode(), "top/" + path); }

void ScoreBarManager::SetSlider(float value) {
    engine::ui::NeedComponent<engine::ui::Slider>(GetNode(), "top/ComboTimesObj/slider").SetValue(value);
}

void ScoreBarManager::SetLevelText(const std::string& text) { Scripts::SetNodeText(Top("txtLevel"), text); }

void ScoreBarManager::ResetBoard() {
    score = 0;
    times = 0;
    IsShow = false;
    Scripts::SetNodeText(Top("scoreText"), "0");
    Top("ComboTimesObj").SetActive(false);
}

// The combo count rises before it is used, so three triples in one combo score 20, 40 and 60, 120
// in total.
void ScoreBarManager::AddScore() {
    ++times;
    second = ComboTime;
    engine::Log::Info(fmt::format("ComboTime = {}", ComboTime));
    SetSlider(1.0f);
    IsShow = true;
    Scripts::SetNodeText(Top("ComboTimesObj/ComboText"), "x" + std::to_string(times));
    Top("ComboTimesObj").SetActive(true);
    score += times * standard;
    Scripts::SetNodeText(Top("scoreText"), "得分: " + std::to_string(score));
}

void ScoreBarManager::Update(float dt) {
    if (!IsShow) return;
    if (second > 0) {
        second -= dt;
        SetSlider(second / ComboTime);
        return;
    }
    Top("ComboTimesObj").SetActive(false);
    IsShow = false;
    times = 0;
    // The shorter window starts only once a combo has run out, so triples chained before that each
    // renew the full 4 s. ResetBoard does not bring the longer window back.
    ComboTime = kLaterWindow;
}
