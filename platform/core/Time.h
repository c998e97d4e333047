#pragma once
// Frame time of the current world. Headless runs drive it with a virtual
// clock, so every reading is deterministic.

#include <cstdint>

namespace engine {

struct Clock {
    float deltaTime = 0.0f;          // scaled delta of this frame
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;    // the fixed step
    float maximumDeltaTime = 0.3333f;  // longer frames are clipped (slow frames)
    float timeScale = 1.0f;
    double time = 0.0;               // scaled seconds since start
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

namespace Time {

float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
float TimeScale();
void SetTimeScale(float scale);
double Now();  // scaled time
double UnscaledNow();
int64_t FrameCount();

}  // namespace Time
}  // namespace engine
