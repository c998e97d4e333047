#include "platform/PlatformComponents.h"

#include "platform/services/AudioSource.h"
#include "platform/ui/UiComponents.h"

namespace engine {

void RegisterPlatformComponents() {
    ui::RegisterComponents();
    RegisterAudioComponents();
}

}  // namespace engine
