/*
 * Shows the result of a level and decides how the player leaves it. openEnd picks the fail panel
 * or one of two win panels; a win is reported to the server at once, a loss only when the player
 * gives up, because a revive can still continue the level. Three flags guard the buttons:
 * isAnimation while a panel moves, isLoad while a result or exit is under way, isContinue while a
 * revive request is out. Start must have run first, as it finds the panels and binds the buttons.
 */
#include "match3/eliminate_endMenu.h"

#include "account/Events.h"
#include "account/IAPManager.h"
#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/GameLevelNet.h"
#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "match3/Eliminate_GameData.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/eliminate_game.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/HttpForm.h"
#include "platform/services/Prefs.h"
#include "platform/services/Settings.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

// The data part of the revive price reply; number stays 0 until it is read.
struct Revive_Diamonds {
    int number = 0;
    void ReadJson(const engine::json::Json& j) { engine::json::Field(j, "number", number); }
};

// Does nothing when the node carries no Text component.
void SetText(engine::Node& node, const std::string& text) {
    if (auto* label = node.GetComponent<engine::ui::Text>()) label->SetText(text);
}

engine::HttpForm GameForm() {
    engine::HttpForm form;
    form.Add("game_id", std::to_string(eliminate_endMenu::kGameId));
    return form;
}

// Looked up anew on each call; null when there is no canvas or it has no game component.
eliminate_game* Game() {
    engine::Node* canvas = engine::Find("Canvas");
    return canvas ? canvas->GetComponent<eliminate_game>() : nullptr;
}

}  // namespace

void eliminate_endMenu::Start() {
    engine::Node& self = GetNode();
    failMenu_ = &engine::ui::NeedChild(self, "failMenu");
    winMenu_ = &engine::ui::NeedChild(self, "winMenu");
    finalwinMenu_ = &engine::ui::NeedChild(self, "finalwinMenu");
    // The stars sit beside the panels, not inside them, so they are shown and hidden separately.
    // Without the template the menu still works, and later uses go through TryGet.
    if (engine::Node* star = engine::InstantiateTemplate(GetWorld(), kStarTemplate, &self)) {
        star->SetActive(false);
        star->SetSiblingIndex(0);  // behind the panels
        starAnimation_ = star;
    }
    bindButtons();
    failMenu_->SetActive(false);
    winMenu_->SetActive(false);
    finalwinMenu_->SetActive(false);
    // The menu hides itself only after its parts are bound. openEnd relies on this, because it
    // refuses to open a menu that is already active.
    self.SetActive(false);
    setRes();
    // Asked for early so that the price is likely to be there when the fail panel opens.
    getDiamonds();
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.On(this, &eliminate_endMenu::WXShareCallBack);
    GetShareLink();
}

void eliminate_endMenu::OnDestroy() {
    // Pairs with the On call in Start, so the event does not keep calling a destroyed menu.
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Off(this, &eliminate_endMenu::WXShareCallBack);
}

// The last level has its own panel. setRes and openEnd both ask here, so the rewards are filled
// into the panel that will be shown.
engine::Node& eliminate_endMenu::winPanel() const {
    return LevelDataMgr::GetIsLastLevel() ? *finalwinMenu_ : *winMenu_;
}

void eliminate_endMenu::bindButtons() {
    engine::Node& self = GetNode();
    engine::ui::OnClick(engine::ui::NeedChild(self, "failMenu/Button_twoButton/Button_goumai"), *this,
                        [this] { useProp(); });
    engine::ui::OnClick(engine::ui::NeedChild(self, "failMenu/closeBtn"), *this, [this] { giveUp(); });
    engine::ui::OnClick(engine::ui::NeedChild(self, "failMenu/Button_twoButton/Button_fenxiang"), *this,
                        [this] { share(); });
    // Both win panels use the same child names, so one loop binds them; next and close differ only
    // in the flag they pass.
    for (const char* panel : {"winMenu", "finalwinMenu"}) {
        engine::Node& node = engine::ui::NeedChild(self, panel);
        engine::ui::OnClick(engine::ui::NeedChild(node, "nextBtn"), *this, [this] { onNext(true); });
        engine::ui::OnClick(engine::ui::NeedChild(node, "closeBtn"), *this, [this] { onNext(false); });
    }
}

void eliminate_endMenu::setRes() {
    // Without data for the current level there is no reward to show, and the icons stay as they
    // are.
    if (!LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) return;
    const auto reward = LevelDataMgr::GetLevelReward();
    engine::Node& panel = winPanel();
    for (int i = 0; i < 3; ++i) {
        engine::Node& icon = engine::ui::NeedChild(panel, "showLayout/showIcon" + std::to_string(i + 1));
        // A reward list shorter than three counts as zeros, and an icon below 1 is hidden. For
        // {50, 0, 2} the first icon shows 50, the second disappears and the third shows 2.
        const int num = i < static_cast<int>(reward.size()) ? reward[i] : 0;
        icon.SetActive(num >= 1);
        if (num >= 1) SetText(engine::ui::NeedChild(icon, "numText"), std::to_string(num));
    }
}

void eliminate_endMenu::getDiamonds() {
    engine::Ref<eliminate_endMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/get_revice_number", GameForm(),
                          [self](const std::string& reply) {
                              auto read = NetMgr::CallBack::Read<Hall_Net::Reply<Revive_Diamonds>>(reply);
                              eliminate_endMenu* menu = self.TryGet();
                              // The menu may be gone when the reply arrives; on a bad reply the
                              // earlier price stays.
                              if (!menu || !read || !NetMgr::CallBack::IsNoError(*read)) return;
                              menu->curDiamonds = read->data.number;
                          });
}

void eliminate_endMenu::openEnd(bool isWin, int stars, int score) {
    engine::Node& self = GetNode();
    // A second result is ignored while the menu is open or a panel is still moving.
    if (self.ActiveSelf() || isAnimation) return;
    isAnimation = true;
    self.SetActive(true);
    failMenu_->SetActive(false);
    winMenu_->SetActive(false);
    finalwinMenu_->SetActive(false);
    engine::Ref<eliminate_endMenu> ref(this);
    const auto opened = [ref] {
        if (eliminate_endMenu* menu = ref.TryGet()) menu->isAnimation = false;
    };
    if (isWin) {
        // A win sets the stored count for this user and level back to 0.
        engine::Prefs::SetInt(Hall_DataMgr::UserID + "Eliminate_Level" + std::to_string(Eliminate_GameData::CurLevel) +
                                  "_Count",
                              0);
        sendGameEnd(true, stars, score);
        if (engine::Node* star = starAnimation_.TryGet()) {
            star->SetActive(true);
            // Enabled again: the last rating's clip stopped it where it ended.
            if (auto* animator = star->GetComponent<engine::anim::Animator>()) {
                animator->SetEnabled(true);
                animator->Play("starEvaluate");
            }
            for (int i = 1; i <= 3; ++i) {
                // With 2 stars, star1 and star2 are switched on and star3 is switched off.
                if (engine::Node* s = star->Find("box/star" + std::to_string(i))) s->SetActive(stars >= i);
            }
        }
        curTransform_ = &winPanel();
    } else {
        // Shows the price as known at this moment; a reply that arrives later does not update the
        // label.
        SetText(engine::ui::NeedChild(*failMenu_, "Button_twoButton/Button_goumai/Text/icon/cost"),
                std::to_string(curDiamonds));
        if (engine::Node* star = starAnimation_.TryGet()) star->SetActive(false);
        MusicMgr::PlaySound("Eliminate/Music/Voice/match3_game_losemusic");
        MusicMgr::PlayHumen("Eliminate/Music/Voice/match3_game_losevoice");
        engine::ui::NeedChild(*failMenu_, "Button_twoButton/Button_fenxiang").SetActive(false);
        // Remembers the open panel so that setRewardEnd can hide the right one.
        curTransform_ = failMenu_;
    }
    curTransform_->SetActive(true);
    AnimationMgr::ShowMenu(*curTransform_, opened);
}

void eliminate_endMenu::sendGameEnd(bool isWin, int stars, int score) {
    // Keeps onNext and giveUp shut until the server has answered.
    isLoad = true;
    const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
    // A loss is sent with score and stars as 0, whatever was passed in.
    const GameLevelNet::GameEnd end{kGameId, level.HallLevel, isWin ? 1 : 0, isWin ? score : 0, isWin ? stars : 0};
    engine::Ref<eliminate_endMenu> self(this);
    GameLevelNet::PostGameEnd(end, [self](const std::string& reply) {
        NetMgr::CallBack::IsNoError(reply);
        // Released on any reply, an error included, so a refused report does not trap the player
        // on the panel.
        if (eliminate_endMenu* menu = self.TryGet()) menu->isLoad = false;
    });
    engine::Log::Infof("不在进行存档");
    // Runs without waiting for the reply, since a finished level is not to be resumed.
    Eliminate_SaveMgr::ClearResumeFlag();
}

void eliminate_endMenu::onNext(bool isNext) {
    if (isLoad) return;
    // Taken for the whole exit, so a second tap cannot start the award again or advance the level
    // twice.
    isLoad = true;
    setRewardEnd(isNext);
}

// Plays the award, then hides the panel, then loads the hall. Each step starts when the one before
// it ends.
void eliminate_endMenu::setRewardEnd(bool isNext) {
    const auto iconPos = [this](int i) {
        return engine::ui::NeedChild(*winMenu_, "showLayout/showIcon" + std::to_string(i) + "/icon").Position();
    };
    engine::Ref<eliminate_endMenu> self(this);
    AnimationMgr::SettlementAward(nullptr, iconPos(1), iconPos(2), iconPos(3), [self, isNext] {
        eliminate_endMenu* menu = self.TryGet();
        if (!menu) return;
        // Hiding the panel does not take the stars along, because they are not its children.
        if (engine::Node* star = menu->starAnimation_.TryGet()) star->SetActive(false);
        // Next and close both lead to the hall; only next moves the level data on, and it does so
        // before the scene loads.
        if (isNext) LevelDataMgr::SetNextLevelData();
        engine::Node* panel = menu->curTransform_.TryGet();
        const auto leave = [self] {
            if (eliminate_endMenu* m = self.TryGet()) m->StartRoutine(DataMgrScenes::LoadScene("Hall"));
        };
        if (panel) {
            AnimationMgr::HideMenu(*panel, leave);
        } else {
            // With no panel left to animate, the exit goes ahead directly instead of waiting for a
            // callback.
            leave();
        }
    });
}

void eliminate_endMenu::giveUp() {
    if (isLoad) return;
    isLoad = true;
    StartRoutine(DataMgrScenes::LoadScene("Hall"));
    // This is where a loss is reported, now that no revive can follow.
    sendGameEnd(false, 0, 0);
}

void eliminate_endMenu::useProp() {
    // Lets one revive request run at a time, so quick taps cannot pay twice. The reply opens it
    // again, whatever it says.
    if (isContinue) return;
    isContinue = true;
    engine::Ref<eliminate_endMenu> self(this);
    Quon::Kesh::Net::Post("/app/game/revive", GameForm(), [self](const std::string& reply) {
        eliminate_endMenu* menu = self.TryGet();
        if (!menu) return;
        menu->isContinue = false;
        auto read = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
        // An unreadable reply leaves the fail panel open for another try.
        if (!read) return;
        const bool ok = NetMgr::CallBack::IsNoError(*read);
        if (ok && read->code == 1) {
            menu->revived(true);
        } else if (read->code == 0) {
            Quon::Kesh::IAPManager::LoadStore(engine::Find("TopCanvas"), Quon::Kesh::IAPManager::BuyCallBackFn{});
        }
    });
}

// Ten more steps once the fail panel is out. A bought revive toasts at
// once, a shared one when the panel is gone.
void eliminate_endMenu::revived(bool toastAtOnce) {
    isAnimation = true;  // the panel is on its way out: nothing else may revive meanwhile
    if (toastAtOnce) AnimationMgr::ToastTip(nullptr, kRevivedToast);
    engine::Ref<eliminate_endMenu> self(this);
    AnimationMgr::HideMenu(*failMenu_, [self, toastAtOnce] {
        eliminate_endMenu* menu = self.TryGet();
        if (!menu) return;
        if (eliminate_game* game = Game()) game->addSteps(kReviveSteps);
        // Going inactive is also what lets openEnd show the next result once the extra steps are
        // used up.
        menu->GetNode().SetActive(false);
        menu->isAnimation = false;
        if (!toastAtOnce) AnimationMgr::ToastTip(nullptr, kRevivedToast);
    });
}

void eliminate_endMenu::GetShareLink() {
    engine::Ref<eliminate_endMenu> self(this);
    Quon::Kesh::Net::Post("/app/app/get_share_contents", engine::HttpForm{}, [self](const std::string& reply) {
        const auto link = NetMgr::CallBack::Read<Hall_Net::Get_Share_Link>(reply);
        eliminate_endMenu* menu = self.TryGet();
        if (!menu || !link || !NetMgr::CallBack::IsNoError(*link)) return;
        // Holds one entry at most. As long as the list is empty, share uses the configured
        // fallback.
        menu->wechatShare = {link->data.wechat};
    });
}

void eliminate_endMenu::share() {
    using Quon::Kesh::WeChatModule;
    if (!WeChatModule::IsInstallWx()) {
        AnimationMgr::ToastTip(nullptr, kNoWeChatToast);
        return;
    }
    // Set before WeChat takes over, so the callback can tell this share from one started
    // elsewhere.
    isWechatShare = true;
    if (wechatShare.empty()) {
        // The address comes from the settings, or from the server's base address when none is set
        // there.
        const std::string url = engine::Settings::String(
            "/share/landing_url", Quon::Kesh::Net::Public::GetBaseUrl() + "/app/app/share");
        WeChatModule::ShareUrlWx(url, engine::Settings::String("/share/title", kDefaultShareTitle),
                                 engine::Settings::String("/share/summary", kDefaultShareSummary),
                                 WeChatModule::ShareType::Friend);
        return;
    }
    const Hall_Net::Wechat_Share_Link& link = wechatShare.front();
    WeChatModule::ShareUrlWx(link.target_url, link.title, link.summary, WeChatModule::ShareType::Friend);
}

// Only the answer to a share this menu started counts, once, and only while
// the fail panel is up: a share from another screen, or one that returns
// after the player went on, grants nothing.
void eliminate_endMenu::WXShareCallBack(const Quon::Kesh::WeChatModule::wxCallbackStruct& res) {
    engine::Log::Infof("share result {} {} {}", res.FuncName, res.result, res.msg);
    if (!isWechatShare) return;
    // Used up before the result is looked at, so a failed or late share also spends it and cannot
    // count later.
    isWechatShare = false;
    const engine::Node* fail = failMenu_.TryGet();
    // isContinue is part of the test so that a share returning during a paid request does not
    // revive a second time.
    if (!res.result || isAnimation || isContinue || !GetNode().ActiveSelf() || !fail || !fail->ActiveSelf()) return;
    revived(false);
}

