/*
 * Runs the level clock and marks the level as lost when it runs out. The time left is the static
 * second, which must be above zero before the first running frame, or the level ends at once.
 * TimeUp sets IsOver, which stops Update, so the loss is handled once.
 */
#include "tiles/linkup/CountdownTimer.h"

#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"
#include "tiles/shell/AudioManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/SettlementPanelBase.h"
#include "tiles/shell/UIManager.h"

namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

}  // namespace

void CountdownTimer::Awake() {
    txtLevel = &engine::ui::NeedComponent<engine::ui::Text>(GetNode(), "top/txtLevel");
    txtTimer = &engine::ui::NeedComponent<engine::ui::Text>(GetNode(), "top/clock/txtTimer");
}

void CountdownTimer::SetLevelText(const std::string& text) { txtLevel->SetText(text); }

void CountdownTimer::Update(float dt) {
    using Scripts::GameManager;
    if (GameManager::IsOver || GameManager::IsPause) return;
    if (!(second > 0.0f)) {
        TimeUp();
        return;
    }
    // This may leave second at or just below zero; the loss then follows on the next running
    // frame. Exactly 10 seconds still shows white.
    second -= dt;
    txtTimer->SetText(SettlementPanelBase::ClockText(second));
    txtTimer->SetColor(second < 10.0f ? kRed : kWhite);
}

void CountdownTimer::TimeUp() {
    using Scripts::GameManager;
    txtTimer->SetText("00:00");
    txtTimer->SetColor(kRed);
    GameManager::IsSucccess = false;
    GameManager::IsOver = true;
    if (auto* audio = GetWorld().FindComponent<AudioManager>()) audio->playAudioClip(AudioManager::AudioType::GameOver);
    if (auto* ui = Scripts::UIManager::Instance()) {
        ui->GameOverPost();
        ui->GetGameItems();
    }
}
