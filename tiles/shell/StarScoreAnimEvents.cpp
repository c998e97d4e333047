/*
 * Plays the star animation from its own clock: reloadUI rewinds it, Update advances it and fires
 * an event per star, and the event stops the clock by zeroing speed_ once starCount is reached.
 * isSuccess and starCount must be set before reloadUI, which reads the first at once.
 */
#include "tiles/shell/StarScoreAnimEvents.h"

#include "platform/anim/Tween.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"
#include "tiles/shell/AudioManager.h"

void StarScoreAnimEvents::Awake() {
    for (int i = 1; i <= 3; ++i) {
        if (engine::Node* star = GetNode().Find("star" + std::to_string(i))) star->SetLocalScale({0, 0, 1});
    }
}

void StarScoreAnimEvents::reloadUI() {
    time_ = 0.0f;
    shown_ = 0;
    for (int i = 1; i <= 3; ++i) {
        if (engine::Node* star = GetNode().Find("star" + std::to_string(i))) star->SetLocalScale({0, 0, 1});
    }
    speed_ = isSuccess ? 1.0f : 0.0f;
}

void StarScoreAnimEvents::Update(float dt) {
    if (speed_ <= 0.0f) return;
    time_ += dt * speed_;
    // A long frame can pass several times: at 0.8 s stars 1 and 2 both show in this call. Speed is
    // tested again since GetStar1 or GetStar2 may have stopped the clock.
    while (shown_ < 3 && speed_ > 0.0f && time_ >= kStarTimes[shown_]) {
        const int star = ++shown_;
        ShowStar(star);
        if (star == 1) GetStar1(0);
        else if (star == 2) GetStar2(0);
        else GetStar3(0);
    }
}

void StarScoreAnimEvents::ShowStar(int index) {
    engine::Node* star = GetNode().Find("star" + std::to_string(index));
    if (!star) return;
    star->SetLocalScale({1.6f, 1.6f, 1});
    engine::anim::Tween::Scale(*star, 1.0f, 0.25f).SetTarget(*star);
}

void StarScoreAnimEvents::GetStar1(int) {
    PlayAudio();
    if (starCount <= 1) speed_ = 0.0f;
}

void StarScoreAnimEvents::GetStar2(int) {
    PlayAudio();
    if (starCount == 2) speed_ = 0.0f;
}

void StarScoreAnimEvents::GetStar3(int) { PlayAudio(); }

void StarScoreAnimEvents::PlayAudio() {
    if (auto* audio = GetWorld().FindComponent<AudioManager>()) audio->playAudioClip(AudioManager::AudioType::StarScore);
}
