/*
 * Assembles the link-up scene: the canvas template is instantiated, the shared shell is added, and
 * the audio, line, judge, clock and prop components are attached to it. LinkupGame then adds the
 * board and gives the shell a set of callbacks for reading the score, thresholds and time, and for
 * rebuilding, reviving and leaving. Apart from the board reference held by the rebuild callback,
 * these use static state or look up an instance when called, so they report the game as it stands
 * at that moment.
 */
#include "tiles/linkup/LinkupScene.h"

#include "foundation/ResMgr.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/ui/TemplateWiring.h"
#include "tiles/linkup/CountdownTimer.h"
#include "tiles/linkup/DrawLine.h"
#include "tiles/linkup/JudgeLink.h"
#include "tiles/linkup/JudgeManager.h"
#include "tiles/linkup/MapEditorRoot.h"
#include "tiles/linkup/MapManager.h"
#include "tiles/linkup/PropManager.h"
#include "tiles/shell/AudioManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/GameShell.h"
#include "tiles/shell/UIManager.h"

#include <stdexcept>

namespace Linkup {

namespace {

engine::Node& InstantiateTemplate(engine::World& world, const char* path, engine::Node* parent) {
    auto prefab = ResMgr::GetPrefab(path);
    if (!prefab) throw std::runtime_error(std::string("link-up: missing template ") + path);
    return world.Instantiate(*prefab, parent);
}

Scripts::ShellGame LinkupGame(engine::Node& canvas) {
    engine::Ref<MapManager> map(&canvas.AddComponent<MapManager>());
    Scripts::ShellGame game;
    // The cast drops the fraction: 12.9 seconds left adds 12 times DrawLine::standard to the
    // score, and a clock at or below zero adds nothing.
    game.finalScore = [] {
        const int left = CountdownTimer::second > 0.0f ? static_cast<int>(CountdownTimer::second) : 0;
        return DrawLine::score + DrawLine::standard * left;
    };
    // Without a judge the array is value-initialised, so the shell gets three zeros.
    game.thresholds = [] {
        auto* judge = Scripts::JudgeManager::Instance();
        return judge ? std::array<int, 3>{judge->score1, judge->score2, judge->score3} : std::array<int, 3>{};
    };
    game.secondsLeft = [] { return CountdownTimer::second > 0.0f ? CountdownTimer::second : 0.0f; };
    // Holds a Ref rather than a raw pointer, so a call made after the MapManager has gone does
    // nothing.
    game.rebuild = [map] {
        if (MapManager* m = map.TryGet()) m->InitAllMap();
    };
    game.revived = [] { CountdownTimer::second = CountdownTimer::kReviveSeconds; };
    game.showTotal = [](int total) {
        if (auto* line = DrawLine::Instance()) line->ShowScore(total);
    };
    game.leaving = [] { Scripts::JudgeManager::DeleteFile(); };
    return game;
}

}  // namespace

void BuildScene(engine::World& world) {
    engine::Node& canvas = InstantiateTemplate(world, kCanvasTemplate, nullptr);
    canvas.SetName("Canvas");
    Scripts::AddGameShell(world, canvas);
    engine::ui::NeedChild(canvas, "AudioManager").AddComponent<AudioManager>(kClipFolder);
    canvas.AddComponent<engine::AudioSource>();
    canvas.AddComponent<Scripts::GameManager>();
    Scripts::GameManager::whileOver = [] { DrawLine::times = 0; };
    auto& ui = canvas.AddComponent<Scripts::UIManager>();
    canvas.AddComponent<DrawLine>();
    canvas.AddComponent<Scripts::JudgeManager>();
    canvas.AddComponent<JudgeLink>();
    canvas.AddComponent<CountdownTimer>();
    canvas.AddComponent<PropManager>();
    engine::ui::NeedChild(canvas, "Maps").AddComponent<MapEditorRoot>();
    // LinkupGame also adds the MapManager, so the board joins the canvas after the line, judge,
    // clock and prop components.
    ui.SetGame(LinkupGame(canvas));
    Scripts::PlayShellMusic(canvas, kMusicClip);
}

void RegisterScene(engine::World& world) { world.RegisterScene(kSceneName, [](engine::World& w) { BuildScene(w); }); }

std::vector<std::string> ClipPaths() {
    std::vector<std::string> out = AudioManager::ClipPaths(kClipFolder);
    out.push_back(kMusicClip);
    return out;
}

}  // namespace Linkup
