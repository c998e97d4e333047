/*
 * Adds the shared panels to a game's canvas and starts its looping music.
 */
#include "tiles/shell/GameShell.h"

#include "foundation/MusicMgr.h"
#include "foundation/ResMgr.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/ui/TemplateWiring.h"
#include "tiles/shell/SettlementPanelBase.h"
#include "tiles/shell/StarScoreAnimEvents.h"

#include <stdexcept>
#include <string>

namespace Scripts {

void AddGameShell(engine::World& world, engine::Node& canvas) {
    auto prefab = ResMgr::GetPrefab(kShellTemplate);
    if (!prefab) throw std::runtime_error(std::string("game shell: missing template ") + kShellTemplate);
    engine::Node& shell = world.Instantiate(*prefab, &canvas);
    // The panels move out before the shell is destroyed, or they would go with it. The lookups
    // below also rely on finding them directly under the canvas.
    for (engine::Node* panel : shell.Children()) panel->SetParent(&canvas);
    world.Destroy(shell);
    engine::ui::NeedChild(canvas, "SettlementPanel").AddComponent<SettlementPanelBase>();
    engine::ui::NeedChild(canvas, "SuccessOverPanel/endMenu/stars").AddComponent<StarScoreAnimEvents>();
}

void PlayShellMusic(engine::Node& canvas, const char* clip) {
    auto* music = canvas.GetComponent<engine::AudioSource>();
    if (!music) return;
    // Clip and loop are set even with the music switch off, so the source is ready for a later
    // Play.
    music->SetClip(clip);
    music->SetLoop(true);
    if (MusicMgr::GetMusicVolume()) music->Play();
}

}  // namespace Scripts
