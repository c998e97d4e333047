/*
 * Ties three component types to fixed name strings in the engine's component registry when
 * RegisterLobbyComponents is called, not during static initialisation.
 */
#include "foundation/LobbyComponents.h"

#include "foundation/MusicButton.h"
#include "foundation/TextHyperlink.h"
#include "foundation/textSpacing.h"

#include "platform/core/ComponentRegistry.h"

void RegisterLobbyComponents() {
    engine::ComponentRegistry::Register<MusicButton>("MusicButton");
    engine::ComponentRegistry::Register<textSpacing>("textSpacing");
    engine::ComponentRegistry::Register<TextHyperlink>("TextHyperlink");
}
