/*
 * Reads the clock of the current world, which must exist or the call throws. During a fixed step,
 * delta and now switch to the fixed values, so shared gameplay code needs no special case.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace engine::Time {

float DeltaTime() {
    const Clock& c = World::Current().GetClock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float UnscaledDeltaTime() { return World::Current().GetClock().unscaledDeltaTime; }
float FixedDeltaTime() { return World::Current().GetClock().fixedDeltaTime; }
float TimeScale() { return World::Current().GetClock().timeScale; }
// A negative scale is stored as 0; this frame's deltaTime stays as computed.
void SetTimeScale(float scale) { World::Current().GetClock().timeScale = scale < 0.0f ? 0.0f : scale; }
double Now() {
    const Clock& c = World::Current().GetClock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
double UnscaledNow() { return World::Current().GetClock().unscaledTime; }
int64_t FrameCount() { return World::Current().GetClock().frameCount; }

}  // namespace engine::Time
