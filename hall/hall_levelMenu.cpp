/*
 * Fills a dialog from LevelDataMgr's current level and turns a press of its start button into a
 * server request. openSetMenu shows the node, clears isLoad and has setLevelMenu write the texts
 * and icons. startGame sets isLoad, which makes both buttons inert, and OnStartReply clears it
 * again when the reply can't be read or carries an error. On success the flag stays set while the
 * scene loads, and the choice is written to Prefs, where the chapter map and the level pages look
 * up the last-played place.
 */
#include "hall/hall_levelMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/GameLevelNet.h"
#include "foundation/Get_Start_Game.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/NetMgr.h"
#include "hall/HallUi.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kLastChapterGameLevel = 9999;
constexpr int kFirstChallengeGameLevel = 10000;

}  // namespace

void hall_levelMenu::Awake() {
    engine::Node& self = GetNode();
    engine::Node& bg = engine::ui::NeedChild(self, "BG");
    menuBG = &bg;
    engine::ui::OnClick(engine::ui::NeedChild(bg, "startBtn"), *this, [this] {
        if (!isLoad) startGame();
    });
    engine::ui::OnClick(engine::ui::NeedChild(bg, "closeBtn"), *this, [this] {
        if (!isLoad) closeSetMenu();
    });
    for (int k = 0; k < 3; ++k) {
        const std::string icon = "showLayout/showIcon" + std::to_string(k + 1);
        showIconList[static_cast<size_t>(k)] = &engine::ui::NeedChild(bg, icon);
    }
    healthIcon = &engine::ui::NeedComponent<engine::ui::Image>(bg, "startBtn/icon");
    curCost = &engine::ui::NeedComponent<engine::ui::Text>(bg, "startBtn/icon/cost");
    curLevelText = &engine::ui::NeedComponent<engine::ui::Text>(bg, "levelTitle");
    self.SetActive(false);
}

void hall_levelMenu::openSetMenu() {
    GetNode().SetActive(true);
    // Clears what an earlier start request may have left behind; with the flag still set, neither
    // button would respond.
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
        // A list shorter than the three icons counts as zeros: rewards of {2, 0} show the first
        // icon with "2" and hide the other two.
        const bool shown = k < rewards.size() && rewards[k] > 0;
        icon.SetActive(shown);
        if (shown) HallUi::SetText(engine::ui::NeedChild(icon, "numText"), std::to_string(rewards[k]));
    }
}

void hall_levelMenu::startGame() {
    // Set before the request goes out, so a second press can't start the level twice.
    isLoad = true;
    // The reply acts on the level that was pressed, whatever is current by then.
    const LevelDataMgr::LevelData level = LevelDataMgr::GetLevelData();
    // The dialog may be destroyed before the reply arrives; the Ref then yields null and the reply
    // is dropped.
    engine::Ref<hall_levelMenu> self(this);
    GameLevelNet::PostStartGame(level.GameType, level.HallLevel, [self, level](const std::string& reply) {
        if (hall_levelMenu* menu = self.TryGet()) menu->OnStartReply(reply, level);
    });
}

void hall_levelMenu::OnStartReply(const std::string& reply, const LevelDataMgr::LevelData& level) {
    const auto started = NetMgr::CallBack::Read<Hall_Net::Get_Start_Game>(reply);
    if (!started) {
        // Not asked again by itself: the server may have started the level already.
        AnimationMgr::ToastTip(nullptr, "网络异常,请稍后重试!~");
        isLoad = false;
        return;
    }
    if (!NetMgr::CallBack::IsNoError(*started)) {
        isLoad = false;
        return;
    }
    AnimationMgr::KillAllTweens();
    StartRoutine(DataMgrScenes::LoadScene(level.SceneName));
    AnimationMgr::KillAllTweens();
    // Stored with the user's ID because the readers ignore the other two keys when the ID isn't
    // the current user's.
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
