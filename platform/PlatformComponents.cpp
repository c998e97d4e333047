/*
 * Holds no list of types itself but calls each module's own registration, so a new component is
 * added in its module.
 */
#include "platform/PlatformComponents.h"

#include "platform/anim/AnimComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/services/AudioSource.h"
#include "platform/ui/UiComponents.h"

namespace engine {

void RegisterPlatformComponents() {
    ui::RegisterComponents();
    render::RegisterComponents();
    anim::RegisterComponents();
    physics::RegisterComponents();
    RegisterAudioComponents();
}

}  // namespace engine
