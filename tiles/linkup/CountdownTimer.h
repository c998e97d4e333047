#pragma once
// The link-up level clock: counts down while the game runs and ends the
// level as lost at zero.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine::ui {
class Text;
}

class CountdownTimer : public engine::Component {
public:
    static inline float second = 0.0f;
    static constexpr float kReviveSeconds = 30.0f;

    void Awake() override;
    void Update(float dt) override;

    void SetLevelText(const std::string& text);

    static void Reset() { second = 0.0f; }
    static inline const engine::ProcessState::Registration processState_{"CountdownTimer", &Reset};

private:
    void TimeUp();
    engine::Ref<engine::ui::Text> txtLevel, txtTimer;
};
