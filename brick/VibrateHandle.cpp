/*
 * Plays haptic presets unless the switch is off or a cooldown is running. Pulse announces the
 * cooldown through VibrateCutEvent, the live component's cut starts the timer, and Update lifts
 * the block when the time is up. With no component listening, no cooldown starts and presets
 * follow one another freely.
 */
#include "brick/VibrateHandle.h"

#include "brick/Events.h"
#include "platform/services/DeviceHaptics.h"
#include "platform/services/Prefs.h"

namespace Quon::DZK {
namespace {

void Pulse(float cooldown, engine::HapticPreset preset) {
    if (!VibrateHandle::isVibrate || VibrateHandle::isVibrateing) return;
    Events::Vibrate::VibrateCutEvent.Emit(cooldown);
    engine::DeviceHaptics::Current().Play(preset);
}

}  // namespace

void VibrateHandle::ResetStatics() {
    isVibrate = true;
    isVibrateing = false;
}

// On when above 0 or missing: the lobby stores 0 for off.
void VibrateHandle::LoadSetting() {
    if (engine::Prefs::Has(SaveKeyOpenVibrate)) isVibrate = engine::Prefs::GetInt(SaveKeyOpenVibrate) > 0;
}

void VibrateHandle::SetVibrate(bool value) {
    isVibrate = value;
    engine::Prefs::SetInt(SaveKeyOpenVibrate, value ? 1 : -1);
}

void VibrateHandle::Warning() { Pulse(kWarningCooldown, engine::HapticPreset::Warning); }
void VibrateHandle::RigidImpact() { Pulse(kRigidCooldown, engine::HapticPreset::Rigid); }
void VibrateHandle::MediumImpact() { Pulse(kMediumCooldown, engine::HapticPreset::Medium); }

void VibrateHandle::Vibrate() {
    if (!isVibrate) return;
    // Stands outside the cooldown: it neither waits for one nor starts one, and it cuts off a
    // haptic still playing.
    engine::DeviceHaptics::Current().Stop();
    engine::DeviceHaptics::Current().PlayEmphasis(1.0f, 0.5f);
}

void VibrateHandle::Start() {
    isVibrateing = false;
    Events::Vibrate::VibrateCutEvent.On(this, &VibrateHandle::cut);
}

void VibrateHandle::OnDestroy() {
    Events::Vibrate::VibrateCutEvent.Off(this, &VibrateHandle::cut);
    // The flag is static, and with this component gone no Update would clear it, so presets would
    // stay blocked.
    isVibrateing = false;
}

void VibrateHandle::cut(float dt) {
    VibrateNeedTime = dt;
    VibrateTime = 0.0f;
    isVibrateing = true;
}

void VibrateHandle::Update(float dt) {
    if (!isVibrateing) return;
    VibrateTime += dt;
    // At 60 frames a second a cooldown of 0.04 ends on the third frame, at 0.05.
    if (VibrateTime >= VibrateNeedTime) isVibrateing = false;
}

}  // namespace Quon::DZK
