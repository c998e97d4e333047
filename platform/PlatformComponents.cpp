#include "platform/PlatformComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/services/AudioSource.h"
#include "platform/ui/UiComponents.h"

namespace engine {

void RegisterPlatformComponents() {
    ui::RegisterComponents();
    anim::RegisterComponents();
    physics::RegisterComponents();
    RegisterAudioComponents();
}

}  // namespace engine
