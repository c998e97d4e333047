#pragma once
// The win panel's star animation: three stars pop in one after another; at
// each star an event plays the star sound and, once the earned count is
// shown, freezes the animation. A count of 0 still shows the first star.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"

class StarScoreAnimEvents : public engine::Component {
public:
    static inline bool isSuccess = false;
    static inline int starCount = 0;
    static constexpr float kStarTimes[3] = {0.3f, 0.7f, 1.1f};

    void Awake() override;
    void Update(float dt) override;

    // Runs the animation from the start while a win is shown, else freezes it.
    void reloadUI();
    void GetStar1(int type);
    void GetStar2(int type);
    void GetStar3(int type);
    void PlayAudio();

    float Speed() const { return speed_; }
    // Stars shown so far.
    int Shown() const { return shown_; }

    static void Reset() {
        isSuccess = false;
        starCount = 0;
    }
    static inline const engine::ProcessState::Registration processState_{"StarScoreAnimEvents", &Reset};

private:
    void ShowStar(int index);
    float time_ = 0.0f;
    float speed_ = 0.0f;
    int shown_ = 0;
};
