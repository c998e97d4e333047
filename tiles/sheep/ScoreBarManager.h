#pragma once
// The tile-stack score and its combo: each triple scores 20 times the combo
// count, and the combo lasts while its window runs (4 s the first time in
// a scene, 2 s after).

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Node;
}

class ScoreBarManager : public engine::Component {
public:
    static constexpr int standard = 20;
    static constexpr float kFirstWindow = 4.0f;
    static constexpr float kLaterWindow = 2.0f;

    static inline int times = 0;
    static inline int score = 0;

    static ScoreBarManager* Instance();

    float ComboTime = kFirstWindow;
    float second = 0;
    bool IsShow = false;

    void Awake() override;
    void Update(float dt) override;

    void AddScore();
    // A board start: score 0, the combo hidden.
    void ResetBoard();
    void SetLevelText(const std::string& text);

    static void Reset();
    static inline const engine::ProcessState::Registration processState_{"ScoreBarManager", &Reset};

private:
    engine::Node& Top(const std::string& path) const;
    void SetSlider(float value);
};
