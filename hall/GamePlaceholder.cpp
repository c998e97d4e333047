/*
 * Builds a scene from a template and lets the player leave it in one of two ways. Awake writes the
 * title and wires both buttons; the back button loads the hall at once, while the win button first
 * posts a result and goes on from the reply. Both ways share the leaving_ flag, which makes
 * further taps do nothing once one has started.
 */
#include "hall/GamePlaceholder.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/GameLevelNet.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Reply.h"
#include "foundation/ResMgr.h"
#include "hall/HallUi.h"
#include "platform/core/World.h"
#include "platform/ui/TemplateWiring.h"

#include <stdexcept>

namespace {

constexpr const char* kTemplate = "Hall/UI/gamePlaceholder";

}  // namespace

void GamePlaceholder::Register(engine::World& world, const std::string& sceneName) {
    world.RegisterScene(sceneName, [](engine::World& w) {
        // The lookup sits inside the scene builder, so a missing template throws when the builder
        // runs and not at registration.
        auto prefab = ResMgr::GetPrefab(kTemplate);
        if (!prefab) throw std::runtime_error(std::string("hall: missing template ") + kTemplate);
        engine::Node& canvas = w.Instantiate(*prefab, nullptr);
        canvas.SetName("Canvas");
        canvas.AddComponent<GamePlaceholder>();
    });
}

void GamePlaceholder::Awake() {
    engine::Node& self = GetNode();
    std::string title = "关卡";
    // GetLevelData is reached only after IsHaveLevel agrees, here and in Win; without a level the
    // plain title stays.
    if (LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) {
        const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
        title = level.GameName + "  " + level.LevelText + "关";
    }
    HallUi::SetText(engine::ui::NeedChild(self, "BG/title"), title);
    engine::ui::OnClick(engine::ui::NeedChild(self, "BG/winBtn"), *this, [this] { Win(); });
    engine::ui::OnClick(engine::ui::NeedChild(self, "BG/backBtn"), *this, [this] { BackToHall(); });
}

void GamePlaceholder::Win() {
    if (leaving_ || !LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) return;
    leaving_ = true;
    const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
    const GameLevelNet::GameEnd won{level.GameType, level.HallLevel, 1, 1, 3};
    // The reply can arrive after this component is gone, so the callback holds a Ref and returns
    // if it no longer resolves. In that case the next level is not set either.
    engine::Ref<GamePlaceholder> self(this);
    GameLevelNet::PostGameEnd(won, [self](const std::string& reply) {
        GamePlaceholder* game = self.TryGet();
        if (!game) return;
        auto envelope = Hall_Net::ReadReply<Hall_Net::Fail_And_Success>(reply);
        // Only a recorded win goes on to the next level.
        if (envelope && envelope->code == 1) LevelDataMgr::SetNextLevelData();
        // BackToHall returns at once while leaving_ is set, so the flag is cleared first. A failed
        // or unreadable reply comes through here too and still leads to the hall.
        game->leaving_ = false;
        game->BackToHall();
    });
}

void GamePlaceholder::BackToHall() {
    if (leaving_) return;
    leaving_ = true;
    AnimationMgr::KillAllTweens();
    StartRoutine(DataMgrScenes::LoadScene("Hall"));
}
