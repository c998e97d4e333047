#include "hall/hall_levelMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "hall/Hall_Net.h"
#include "platform/services/HttpForm.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kLastChapterGameLevel = 9999;
constexpr int kFirstChallengeGameLevel = 10000;

}  // namespace

void hall_levelMenu::Awake() {
    engine::Node& self = GetNode();
    engine::Node& bg = HallUi::Need(self, "BG");
    menuBG = &bg;
    HallUi::OnClick(HallUi::Need(bg, "startBtn"), *this, [this] {
        if (!isLoad) startGame();
    });
    HallUi::OnClick(HallUi::Need(bg, "closeBtn"), *this, [this] {
        if (!isLoad) closeSetMenu();
    });
    for (int k = 0; k < 3; ++k) {
        showIconList[static_cast<size_t>(k)] = &HallUi::Need(bg, "showLayout/showIcon" + std::to_string(k + 1));
    }
    healthIcon = &HallUi::NeedComponent<engine::ui::Image>(bg, "startBtn/icon");
    curCost = &HallUi::NeedComponent<engine::ui::Text>(bg, "startBtn/icon/cost");
    curLevelText = &HallUi::NeedComponent<engine::ui::Text>(bg, "levelTitle");
    self.SetActive(false);
}

void hall_levelMenu::openSetMenu() {
    GetNode().SetActive(true);
    isLoad = false;
    AnimationMgr::ShowMenu(*menuBG, nullptr);
    setLevelMenu();
}

void hall_levelMenu::setLevelMenu() {
    const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
    curLevelText->SetText(level.LevelText + "关");
    curCost->SetText(std::to_string(level.Cost));
    const bool challenge = level.GameLevel > kFirstChallengeGameLevel;
    healthIcon->SetSprite(Hall_DataMgr::GetItemSprite(challenge ? "itemIcon_challengeVouchers" : "itemIcon_heart"));

    const RewardList rewards = LevelDataMgr::GetLevelReward();
    for (size_t k = 0; k < showIconList.size(); ++k) {
        engine::Node& icon = *showIconList[k];
        const bool shown = k < rewards.size() && rewards[k] > 0;
        icon.SetActive(shown);
        if (shown) HallUi::SetText(HallUi::Need(icon, "numText"), std::to_string(rewards[k]));
    }
}

void hall_levelMenu::startGame() {
    isLoad = true;
    // The reply acts on the level that was pressed, whatever is current by then.
    const LevelDataMgr::LevelData level = LevelDataMgr::GetLevelData();
    engine::HttpForm form;
    form.Add("game_id", std::to_string(level.GameType));
    form.Add("level_id", std::to_string(level.HallLevel));
    engine::Ref<hall_levelMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/start", std::move(form), [self, level](const std::string& reply) {
        if (hall_levelMenu* menu = self.TryGet()) menu->OnStartReply(reply, level);
    });
}

void hall_levelMenu::OnStartReply(const std::string& reply, const LevelDataMgr::LevelData& level) {
    if (!NetMgr::CallBack::IsNoError(reply)) {
        isLoad = false;
        return;
    }
    AnimationMgr::KillAllTweens();
    StartRoutine(DataMgrScenes::LoadScene(level.SceneName));
    AnimationMgr::KillAllTweens();
    engine::Prefs::SetString("SelectLevelID", Hall_DataMgr::UserID);
    engine::Prefs::SetInt("SelectBigLevel", level.BigLevel);
    // Challenge levels have their number stored by the challenge list.
    if (level.GameLevel <= kLastChapterGameLevel) engine::Prefs::SetInt("SelectSmallLevel", level.SmallLevel);
}

void hall_levelMenu::closeSetMenu() {
    engine::Ref<engine::Node> node(&GetNode());
    AnimationMgr::HideMenu(*menuBG, [node] {
        if (engine::Node* n = node.TryGet()) n->SetActive(false);
    });
}
