/*
 * Declares haptics called through static functions, with a component that times the cooldown. The
 * switch and the block are static, while the timer belongs to the instance, so a cooldown runs
 * down only while a component is updated.
 */
#pragma once
// The brick-breaker's haptics: the vibration switch and three presets, each
// followed by a cooldown during which further haptics are dropped.

#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"

#include <string>

namespace Quon::DZK {

class VibrateHandle : public engine::Component {
public:
    static inline const std::string SaveKeyOpenVibrate = "openVibrate";
    // Cooldowns are in seconds, the unit of the dt that Update adds up.
    static constexpr float kWarningCooldown = 0.28f;
    static constexpr float kRigidCooldown = 0.04f;
    static constexpr float kMediumCooldown = 0.08f;

    static inline bool isVibrate = true;
    // True while a cooldown runs, which may be longer or shorter than the haptic itself.
    static inline bool isVibrateing = false;

    static void LoadSetting();
    static void SetVibrate(bool value);
    static bool GetisVibrate() { return isVibrate; }
    static void Warning();
    static void RigidImpact();
    static void MediumImpact();
    static void Vibrate();
    static void ResetStatics();

    float VibrateNeedTime = 0.0f;
    float VibrateTime = 0.0f;

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void cut(float dt);

private:
    static inline const engine::ProcessState::Registration processState_{"Quon::DZK::VibrateHandle", &ResetStatics};
};

}  // namespace Quon::DZK
