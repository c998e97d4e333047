/*
 * Records haptic requests as a list of timed pulses. Play, PlayEmphasis and Stop all end in
 * Record, which appends the preset, its strength values and the current unscaled world time.
 */
#include "platform/services/DeviceHaptics.h"

#include "platform/core/World.h"

#include <algorithm>

namespace engine {

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::HeavyImpact: return "heavy-impact";
        case HapticPreset::Rigid: return "rigid";
        case HapticPreset::Medium: return "medium";
        case HapticPreset::Warning: return "warning";
        case HapticPreset::Emphasis: return "emphasis";
        case HapticPreset::Stop: return "stop";
    }
    return "unknown";
}

DeviceHaptics& DeviceHaptics::Current() { return World::Current().Service<DeviceHaptics>(); }

void DeviceHaptics::Play(HapticPreset preset) {
    // Stop goes its own way so that it is recorded with zero amplitude and frequency instead of
    // full strength.
    if (preset == HapticPreset::Stop) {
        Stop();
        return;
    }
    Record(preset, 1.0f, 1.0f);
}

void DeviceHaptics::PlayEmphasis(float amplitude, float frequency) {
    // Out-of-range values are limited to 0..1, so an amplitude of 1.5 is recorded as 1.
    Record(HapticPreset::Emphasis, std::clamp(amplitude, 0.0f, 1.0f), std::clamp(frequency, 0.0f, 1.0f));
}

void DeviceHaptics::Stop() { Record(HapticPreset::Stop, 0.0f, 0.0f); }

void DeviceHaptics::Record(HapticPreset preset, float amplitude, float frequency) {
    pulses_.push_back({preset, amplitude, frequency, world_->GetClock().unscaledTime});
}

}  // namespace engine
