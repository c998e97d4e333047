#pragma once
// The haptics service with its preset patterns. The desktop has no motor:
// every request is recorded (with the time it was made) so that tests and
// scripts can see what the phone would have felt.

#include <string_view>
#include <vector>

namespace engine {

enum class HapticPreset { HeavyImpact, Rigid, Medium, Warning, Emphasis, Stop };

std::string_view HapticPresetName(HapticPreset preset);

struct HapticPulse {
    HapticPreset preset;
    float amplitude = 1.0f;  // 0..1; only emphasis takes one
    float frequency = 1.0f;  // 0..1; only emphasis takes one
    double time = 0.0;       // unscaled seconds of the world's clock
};

class World;

class DeviceHaptics {
public:
    explicit DeviceHaptics(World& world) : world_(&world) {}
    static DeviceHaptics& Current();

    // HeavyImpact, Rigid, Medium or Warning (Emphasis plays at full strength).
    void Play(HapticPreset preset);
    void PlayEmphasis(float amplitude, float frequency);
    void Stop();

    const std::vector<HapticPulse>& Pulses() const { return pulses_; }

private:
    void Record(HapticPreset preset, float amplitude, float frequency);

    World* world_;
    std::vector<HapticPulse> pulses_;
};

}  // namespace engine
