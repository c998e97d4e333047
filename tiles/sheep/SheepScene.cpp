/*
 * Assembles the tile-stack scene from the canvas template, the shared shell and the game's
 * components. BuildScene adds the managers first, then hands UIManager the callbacks from
 * SheepGame, through which the shell reads the score and thresholds and asks for a rebuild or a
 * revive. Music starts last, because it needs the canvas's audio source.
 */
#include "tiles/sheep/SheepScene.h"

#include "foundation/ResMgr.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/ui/TemplateWiring.h"
#include "tiles/linkup/JudgeManager.h"
#include "tiles/sheep/JudgeCollection.h"
#include "tiles/sheep/ScoreBarManager.h"
#include "tiles/sheep/SheepMapManager.h"
#include "tiles/shell/AudioManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/GameShell.h"
#include "tiles/shell/UIManager.h"

#include <stdexcept>

namespace Sheep {

namespace {

Scripts::ShellGame SheepGame(engine::Node& canvas) {
    engine::Ref<SheepMapManager> map(&canvas.AddComponent<SheepMapManager>());
    Scripts::ShellGame game;
    game.finalScore = [] { return ScoreBarManager::score; };
    game.thresholds = [] {
        auto* judge = Scripts::JudgeManager::Instance();
        return judge ? std::array<int, 3>{judge->score1, judge->score2, judge->score3} : std::array<int, 3>{};
    };
    // There is no clock in this game, so the time left is 0 and no time bonus applies.
    game.secondsLeft = [] { return 0.0f; };
    game.timeBonus = false;
    // Empties the bar as well as the board. CleanCellBar leaves the hold on taps alone, so the one
    // BuildMap set for the slide still counts.
    game.rebuild = [map] {
        if (SheepMapManager* m = map.TryGet()) m->BuildMap();
        if (JudgeCollection* bar = JudgeCollection::Instance()) bar->CleanCellBar();
    };
    game.revived = [] {
        if (JudgeCollection* bar = JudgeCollection::Instance()) bar->Resurrection();
    };
    return game;
}

}  // namespace

void BuildScene(engine::World& world) {
    auto prefab = ResMgr::GetPrefab(kCanvasTemplate);
    if (!prefab) throw std::runtime_error(std::string("tile-stack: missing template ") + kCanvasTemplate);
    engine::Node& canvas = world.Instantiate(*prefab, nullptr);
    canvas.SetName("Canvas");
    Scripts::AddGameShell(world, canvas);
    engine::ui::NeedChild(canvas, "AudioManager").AddComponent<AudioManager>(kClipFolder);
    // The music has its own source on the canvas; effects play on the AudioManager child's source
    // and so do not cut it.
    canvas.AddComponent<engine::AudioSource>();
    canvas.AddComponent<Scripts::GameManager>();
    // The hook is static and outlives a scene, so one set by another game would otherwise still
    // run here.
    Scripts::GameManager::whileOver = nullptr;
    auto& ui = canvas.AddComponent<Scripts::UIManager>();
    canvas.AddComponent<Scripts::JudgeManager>();
    canvas.AddComponent<ScoreBarManager>();
    canvas.AddComponent<JudgeCollection>();
    ui.SetGame(SheepGame(canvas));
    Scripts::PlayShellMusic(canvas, kMusicClip);
}

void RegisterScene(engine::World& world) { world.RegisterScene(kSceneName, [](engine::World& w) { BuildScene(w); }); }

std::vector<std::string> ClipPaths() {
    std::vector<std::string> out = AudioManager::ClipPaths(kClipFolder);
    out.push_back(kMusicClip);
    return out;
}

}  // namespace Sheep
