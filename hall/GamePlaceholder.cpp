#include "hall/GamePlaceholder.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/Fail_And_Success.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "foundation/ResMgr.h"
#include "hall/HallUi.h"
#include "hall/Hall_Net.h"
#include "platform/core/World.h"
#include "platform/services/HttpForm.h"

#include <stdexcept>

namespace {

constexpr const char* kTemplate = "Hall/UI/gamePlaceholder";

}  // namespace

void GamePlaceholder::Register(engine::World& world, const std::string& sceneName) {
    world.RegisterScene(sceneName, [](engine::World& w) {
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
    if (LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) {
        const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
        title = level.GameName + "  " + level.LevelText + "关";
    }
    HallUi::SetText(HallUi::Need(self, "BG/title"), title);
    HallUi::OnClick(HallUi::Need(self, "BG/winBtn"), *this, [this] { Win(); });
    HallUi::OnClick(HallUi::Need(self, "BG/backBtn"), *this, [this] { BackToHall(); });
}

void GamePlaceholder::Win() {
    if (leaving_ || !LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) return;
    leaving_ = true;
    const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
    engine::HttpForm form;
    form.Add("game_id", std::to_string(level.GameType));
    form.Add("level_id", std::to_string(level.HallLevel));
    form.Add("status", "1");
    form.Add("score", "1");
    form.Add("stars", "3");
    engine::Ref<GamePlaceholder> self(this);
    Quon::Kesh::Net::Post("/app/game/end", std::move(form), [self](const std::string& reply) {
        GamePlaceholder* game = self.TryGet();
        if (!game) return;
        auto envelope = Hall_Net::ReadReply<Hall_Net::Fail_And_Success>(reply);
        // Only a recorded win goes on to the next level.
        if (envelope && envelope->code == 1) LevelDataMgr::SetNextLevelData();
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
