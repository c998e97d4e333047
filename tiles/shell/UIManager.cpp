/*
 * Drives the dialogs around a board and the requests that go with them. Awake wires the buttons
 * and hides the panels, Start fills in level data, and after that clicks, server replies and the
 * game's calls move the shell from panel to panel. The game is reached through the callbacks in
 * game_, most of which are tested before use, and through the static flags of GameManager. Work
 * that finishes later holds a Ref to the shell and checks it first, because the scene may be gone
 * by then. A won level runs from ShowSettlementPanel through OpenWinPanel to LeaveWin; a lost one
 * ends in Revive or LoadHall.
 */
#include "tiles/shell/UIManager.h"

#include "account/Events.h"
#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/GameLevelNet.h"
#include "foundation/MusicMgr.h"
#include "foundation/Net.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AudioSource.h"
#include "platform/services/Settings.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"
#include "tiles/shell/AudioManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/SettlementPanelBase.h"
#include "tiles/shell/ShellText.h"
#include "tiles/shell/ShellStore.h"
#include "tiles/shell/SpeedLinkup_Net.h"
#include "tiles/shell/StarScoreAnimEvents.h"

#include <fmt/format.h>

using Quon::Kesh::Net;

namespace Scripts {

namespace {

// Shown when the share texts cannot be fetched.
constexpr const char* kFallbackShareTitle = "一起来玩连连看";
constexpr const char* kFallbackShareSummary = "眼疾手快，限时消除！";
constexpr const char* kFallbackShareUrl = "https://example.invalid/share";

std::string GameId(const LevelDataMgr::LevelData& level) { return std::to_string(level.GameType); }

// Form shared by the revive price and the revive requests, so both name the same game.
engine::HttpForm GameIdForm(const LevelDataMgr::LevelData& level) {
    engine::HttpForm form;
    form.Add("game_id", GameId(level));
    return form;
}

}  // namespace

engine::Node& UIManager::Need(const std::string& path) const { return engine::ui::NeedChild(GetNode(), path); }

// Passes the shell as the owner of the click; the path goes through Need, so it has to exist in
// the template.
void UIManager::Bind(const std::string& path, std::function<void()> handler) {
    engine::ui::OnClick(Need(path), *this, std::move(handler));
}

void UIManager::Awake() {
    audioManager = GetWorld().FindComponent<AudioManager>();
    audio = GetNode().GetComponent<engine::AudioSource>();
    // Start and the music switches work on this source, so one is added when the node has none.
    if (!audio.TryGet()) audio = &GetNode().AddComponent<engine::AudioSource>();
    Bind("top/PauseButton", [this] { OnPauseClick(); });
    Bind("PausePanel/BG/RestartButton", [this] { OnRestartClick(); });
    Bind("PausePanel/BG/ReturnButton", [this] { OnReturnClick(); });
    Bind("PausePanel/BG/ExitButton", [this] { ExitGameClick(); });
    // An "On" button is the one visible while the setting is on, so clicking it switches the
    // setting off; the pairs below are crossed for that reason.
    Bind("PausePanel/BG/SoundOnButton", [this] { SetSoundOffClick(); });
    Bind("PausePanel/BG/SoundOffButton", [this] { SetSoundOnClick(); });
    Bind("PausePanel/BG/MusicOnButton", [this] { SetMusicOffClick(); });
    Bind("PausePanel/BG/MusicOffButton", [this] { SetMusicOnClick(); });
    // The shock handlers are named after the button clicked, not after the result: SetShockOnClick
    // turns the shock off. The bindings are therefore not crossed as they are for sound and music.
    Bind("PausePanel/BG/ShockOnButton", [this] { SetShockOnClick(); });
    Bind("PausePanel/BG/ShockOffButton", [this] { SetShockOffClick(); });
    Bind("RestartMenu/BG/RestartBtn", [this] { SureRestartClick(); });
    Bind("RestartMenu/BG/CloseBtn", [this] { CloseClick(); });
    Bind("BackHomePanel/BG/ConfirmButton", [this] { BackHomeClick(); });
    Bind("BackHomePanel/BG/CancelButton", [this] { CancelClick(); });
    Bind("SuccessOverPanel/endMenu/winMenu/NextButton", [this] { NextGameClick(); });
    Bind("SuccessOverPanel/endMenu/winMenu/ClosePanelBtn", [this] { ClosePanelClick(); });
    // The last level's menu shares its two handlers with the normal win menu; LeaveWin finds out
    // which of them is open.
    Bind("SuccessOverPanel/endMenu/finalwinMenu/btnBackHome", [this] { NextGameClick(); });
    Bind("SuccessOverPanel/endMenu/finalwinMenu/btnClose", [this] { ClosePanelClick(); });
    Bind("LosePanel/failMenu/BuyTimeButton", [this] { BuyTimeClick(); });
    Bind("LosePanel/failMenu/ShareButton", [this] { ShareGameClick(); });
    Bind("LosePanel/failMenu/CloseLoseBtn", [this] { CloseLoseClick(); });
    for (const char* panel : {"PausePanel", "RestartMenu", "BackHomePanel", "SettlementPanel", "SuccessOverPanel", "LosePanel"}) {
        Need(panel).SetActive(false);
    }
    // Has to be paired with the Off in OnDestroy, or the event would keep a pointer to a destroyed
    // shell.
    Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.On(this, &UIManager::WXShareCallBack);
}

void UIManager::OnDestroy() { Quon::Kesh::Events::WXSDK::WXShareCallBackEvent.Off(this, &UIManager::WXShareCallBack); }

void UIManager::Start() {
    engine::AudioSource* effects = audioManager.TryGet() ? audioManager->Source() : nullptr;
    // The effects source belongs to AudioManager and fills both remaining slots; it is null when
    // the world has no AudioManager.
    MusicMgr::SetAudioSource(audio.TryGet(), effects, effects);
    ShowSwitches();
    // Without a current level curLevelData keeps its defaults, and the header, the cost and the
    // later requests use those.
    if (LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) curLevelData = LevelDataMgr::GetLevelData();
    SetNodeText(Need("PausePanel/BG/txtLevel"), curLevelData.LevelText + "关");
    ShowRewards();
}

// Brings volumes and buttons in line with the stored settings. It only mutes: a setting that is on
// leaves the source's volume as it was.
void UIManager::ShowSwitches() {
    const bool music = MusicMgr::GetMusicVolume();
    const bool sound = MusicMgr::GetSoundVolume();
    const bool shock = MusicMgr::GetPhoneShock();
    if (!music && audio.TryGet()) audio->SetVolume(0.0f);
    if (!sound && audioManager.TryGet() && audioManager->Source()) audioManager->Source()->SetVolume(0.0f);
    Need("PausePanel/BG/MusicOnButton").SetActive(music);
    Need("PausePanel/BG/MusicOffButton").SetActive(!music);
    Need("PausePanel/BG/SoundOnButton").SetActive(sound);
    Need("PausePanel/BG/SoundOffButton").SetActive(!sound);
    Need("PausePanel/BG/ShockOnButton").SetActive(shock);
    Need("PausePanel/BG/ShockOffButton").SetActive(!shock);
}

// Fills three copies of the reward row, on the win menu, the last level's win menu and the pause
// panel. Without a current level the rewards come from an empty-initialised list.
void UIManager::ShowRewards() {
    const RewardList rewards = LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel()) ? LevelDataMgr::GetLevelReward()
                                                                                       : RewardList{};
    const char* kinds[3] = {"power", "gold", "diamonds"};
    const char* places[3] = {"SuccessOverPanel/endMenu/winMenu/rewards/", "SuccessOverPanel/endMenu/finalwinMenu/rewards/",
                             "PausePanel/BG/rewards/"};
    const char* suffix[3] = {"", "1", "2"};
    for (int k = 0; k < 3; ++k) {
        for (int p = 0; p < 3; ++p) {
            // Each row has its own suffix: k = 1 with p = 2 gives
            // "PausePanel/BG/rewards/goldObj2", and with p = 0 the name is plain "goldObj".
            // LeaveWin relies on the same naming.
            engine::Node& icon = Need(fmt::format("{}{}Obj{}", places[p], kinds[k], suffix[p]));
            SetNodeText(engine::ui::NeedChild(icon, "num"), std::to_string(rewards[static_cast<size_t>(k)]));
            // A reward of 0 hides its icon instead of showing a zero.
            icon.SetActive(rewards[static_cast<size_t>(k)] != 0);
        }
    }
    SetNodeText(Need("PausePanel/BG/txtCost"), std::to_string(curLevelData.Cost));
}

// ---------------------------------------------------------------- panels

void UIManager::OnPauseClick() {
    Need("PausePanel").SetActive(true);
    AnimationMgr::ShowMenu(Need("PausePanel/BG"), nullptr);
    GameManager::IsPause = true;
}

// The pause flag is cleared in the callback together with the panel, so the game stays paused
// while the menu is on its way out.
void UIManager::OnReturnClick() {
    engine::Ref<UIManager> self(this);
    AnimationMgr::HideMenu(Need("PausePanel/BG"), [self] {
        if (auto* ui = self.TryGet()) {
            ui->Need("PausePanel").SetActive(false);
            GameManager::IsPause = false;
        }
    });
}

// Moves from the pause panel to the restart question. IsPause is left alone, so the board stays
// paused until CloseClick or the restart itself.
void UIManager::OnRestartClick() {
    engine::Ref<UIManager> self(this);
    AnimationMgr::HideMenu(Need("PausePanel/BG"), [self] {
        auto* ui = self.TryGet();
        if (!ui) return;
        ui->Need("PausePanel").SetActive(false);
        ui->Need("RestartMenu").SetActive(true);
        AnimationMgr::ShowMenu(ui->Need("RestartMenu/BG"), nullptr);
    });
}

void UIManager::CloseClick() {
    engine::Ref<UIManager> self(this);
    AnimationMgr::HideMenu(Need("RestartMenu/BG"), [self] {
        if (auto* ui = self.TryGet()) {
            GameManager::IsPause = false;
            ui->Need("RestartMenu").SetActive(false);
        }
    });
}

// Runs the restart in a fixed order: the start request goes out, the game drops its resume file
// through leaving, IsRestart is raised, and rebuild comes last so that it already sees the flag.
// The request is not waited for.
void UIManager::SureRestartClick() {
    engine::Ref<UIManager> self(this);
    AnimationMgr::HideMenu(Need("RestartMenu/BG"), [self] {
        auto* ui = self.TryGet();
        if (!ui) return;
        // The start reply's content is not used: the board is rebuilt in place.
        GameLevelNet::PostStartGame(ui->curLevelData.GameType, ui->curLevelData.HallLevel,
                                    [](const std::string& reply) { engine::Log::Info("data =" + reply); });
        ui->Need("RestartMenu").SetActive(false);
        if (ui->game_.leaving) ui->game_.leaving();
        GameManager::IsRestart = true;
        if (ui->game_.rebuild) ui->game_.rebuild();
    });
}

// Like OnRestartClick, swaps one dialog for another with the game still paused; CancelClick
// resumes it and BackHomeClick leaves.
void UIManager::ExitGameClick() {
    engine::Ref<UIManager> self(this);
    AnimationMgr::HideMenu(Need("PausePanel/BG"), [self] {
        auto* ui = self.TryGet();
        if (!ui) return;
        ui->Need("PausePanel").SetActive(false);
        ui->Need("BackHomePanel").SetActive(true);
        AnimationMgr::ShowMenu(ui->Need("BackHomePanel/BG"), nullptr);
    });
}

void UIManager::CancelClick() {
    engine::Ref<UIManager> self(this);
    AnimationMgr::HideMenu(Need("BackHomePanel/BG"), [self] {
        if (auto* ui = self.TryGet()) {
            ui->Need("BackHomePanel").SetActive(false);
            GameManager::IsPause = false;
        }
    });
}

void UIManager::BackHomeClick() {
    engine::Ref<UIManager> self(this);
    AnimationMgr::HideMenu(Need("BackHomePanel/BG"), [self] {
        auto* ui = self.TryGet();
        if (!ui) return;
        // The resume file goes before the hall is loaded, while the game's callbacks are still
        // there to be called.
        if (ui->game_.leaving) ui->game_.leaving();
        ui->Need("BackHomePanel").SetActive(false);
        ui->LoadHall();
    });
}

void UIManager::HideBoardPanels() {
    Need("PausePanel").SetActive(false);
    Need("SuccessOverPanel").SetActive(false);
}

// Collects the game's figures and starts the settlement, whose final callback opens the win panel.
// Callbacks the game left empty count as score 0 and 0 seconds, and the thresholds keep the
// defaults of SettlementInput.
void UIManager::ShowSettlementPanel() {
    engine::Node& panel = Need("SettlementPanel");
    panel.SetActive(true);
    GameManager::IsPause = true;
    SettlementInput input;
    input.score = game_.finalScore ? game_.finalScore() : 0;
    input.second = game_.secondsLeft ? game_.secondsLeft() : 0.0f;
    input.timeBonus = game_.timeBonus;
    if (game_.thresholds) {
        const auto t = game_.thresholds();
        input.score1 = t[0];
        input.score2 = t[1];
        input.score3 = t[2];
    }
    // The report's score is the total with the time bonus; the settlement
    // counts from the score before it.
    if (game_.timeBonus) input.score -= 20 * static_cast<int>(input.second);
    engine::Ref<UIManager> self(this);
    engine::ui::NeedComponent<SettlementPanelBase>(GetNode(), "SettlementPanel")
        .reloadUI(input, [self](int allScore, int stars) {
            if (auto* ui = self.TryGet()) ui->OpenWinPanel(allScore, stars);
        });
}

// End of the settlement: gives the game the total, then swaps the panels. One of the two win menus
// is active afterwards, and LeaveWin reads that state back.
void UIManager::OpenWinPanel(int allScore, int starCount) {
    if (game_.showTotal) game_.showTotal(allScore);
    Need("SettlementPanel").SetActive(false);
    Need("SuccessOverPanel").SetActive(true);
    const bool last = LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel()) && LevelDataMgr::GetIsLastLevel();
    Need("SuccessOverPanel/endMenu/finalwinMenu").SetActive(last);
    Need("SuccessOverPanel/endMenu/winMenu").SetActive(!last);
    // Both statics are set ahead of reloadUI, which takes its speed from isSuccess; at false the
    // stars would stay hidden.
    StarScoreAnimEvents::isSuccess = true;
    StarScoreAnimEvents::starCount = starCount;
    engine::ui::NeedComponent<StarScoreAnimEvents>(GetNode(), "SuccessOverPanel/endMenu/stars").reloadUI();
}

void UIManager::ClosePanelClick() { LeaveWin(false); }

void UIManager::NextGameClick() { LeaveWin(true); }

// Common way out of the win panel: the rewards fly off, the menu hides, then the hall loads. With
// next set, IsOver is also cleared and the level data moves on to the next level; closing the
// panel does neither.
void UIManager::LeaveWin(bool next) {
    // A second click during the animations would otherwise pay out the animation and load the hall
    // twice. The flag is not lowered again, as the scene is being left.
    if (leaving_) return;
    leaving_ = true;
    // Read once and captured by value, so the award and the later hide act on the same menu.
    const bool last = Need("SuccessOverPanel/endMenu/finalwinMenu").ActiveSelf();
    engine::Node& rewards = Need(last ? "SuccessOverPanel/endMenu/finalwinMenu/rewards" : "SuccessOverPanel/endMenu/winMenu/rewards");
    auto at = [&](const char* name) {
        // The last level's icons carry the suffix "1", such as "goldObj1". If an icon is not
        // found, the award starts from the middle of things at the row's own position.
        engine::Node* icon = rewards.Find(std::string(name) + (last ? "1" : ""));
        return icon ? icon->Position() : rewards.Position();
    };
    engine::Ref<UIManager> self(this);
    AnimationMgr::SettlementAward(nullptr, at("powerObj"), at("goldObj"), at("diamondsObj"), [self, next, last] {
        auto* ui = self.TryGet();
        if (!ui) return;
        const char* menu = last ? "SuccessOverPanel/endMenu/finalwinMenu" : "SuccessOverPanel/endMenu/winMenu";
        AnimationMgr::HideMenu(ui->Need(menu), [self, next] {
            auto* shell = self.TryGet();
            if (!shell) return;
            if (next) GameManager::IsOver = false;
            shell->Need("SuccessOverPanel").SetActive(false);
            shell->LoadHall();
            if (next) LevelDataMgr::SetNextLevelData();
        });
    });
}

// Normally reached from GetGameItems, so that the revive price is known before it is printed here.
// The share texts and the diamond count are requested now and arrive while the panel is already
// open.
void UIManager::ShowLosePanel() {
    engine::Log::Info("时间耗尽，游戏失败");
    if (game_.leaving) game_.leaving();
    // After a share has been started the texts already held are kept, and no new request is made.
    if (!IsShareGame_) GetShareContents();
    GetSelfProduct();
    Need("LosePanel").SetActive(true);
    AnimationMgr::ShowMenu(Need("LosePanel/failMenu"), nullptr);
    GameManager::IsPause = true;
    SetNodeText(Need("LosePanel/failMenu/txtMsg"), kLoseMessage);
    // Shows the last price received; if no reply has had code 1 yet, that is 0.
    SetNodeText(Need("LosePanel/failMenu/BuyTimeButton/txtPrice"), std::to_string(revice_number));
}

void UIManager::CloseLoseClick() {
    if (leaving_) return;
    engine::Ref<UIManager> self(this);
    AnimationMgr::HideMenu(Need("LosePanel/failMenu"), [self] {
        auto* ui = self.TryGet();
        if (!ui) return;
        ui->Need("LosePanel").SetActive(false);
        ui->LoadHall();
    });
}

// Last step of each way back to the hall. Raising leaving_ shuts out further clicks on the win and
// lose panels, and the tweens are stopped before the scene change so that none goes on moving
// nodes of this scene.
void UIManager::LoadHall() {
    leaving_ = true;
    AnimationMgr::KillAllTweens();
    StartRoutine(DataMgrScenes::LoadScene("Hall"));
}

// ---------------------------------------------------------------- server

int UIManager::ReportStars(bool won, int score, const std::array<int, 3>& t) {
    return won ? SettlementPanelBase::StarsFor(score, t[0], t[1], t[2]) : 0;
}

// Reports the level's end to the server. IsSucccess must be set before the call, since it decides
// what is sent.
void UIManager::GameOverPost() {
    const bool won = GameManager::IsSucccess;
    const int s = game_.finalScore ? game_.finalScore() : 0;
    const auto thresholds = game_.thresholds ? game_.thresholds() : std::array<int, 3>{};
    const int stars = ReportStars(won, s, thresholds);
    engine::Log::Info("game_id = " + GameId(curLevelData));
    engine::Log::Info("starCount =" + std::to_string(stars));
    // A lost level is sent with result 0, score 0 and 0 stars, whatever finalScore returned; a won
    // one with result 1 and the full score, time bonus included.
    const GameLevelNet::GameEnd end{curLevelData.GameType, curLevelData.HallLevel, won ? 1 : 0, won ? s : 0, stars};
    GameLevelNet::PostGameEnd(end, [](const std::string& reply) { engine::Log::Info("data12222233333 =" + reply); });
}

// Asks for the revive price and opens the lose panel from the reply.
void UIManager::GetGameItems() {
    engine::Ref<UIManager> self(this);
    Net::Post("/app/game/get_revice_number", GameIdForm(curLevelData), [self](const std::string& reply) {
        engine::Log::Info("data =" + reply);
        auto* ui = self.TryGet();
        if (!ui) return;
        const auto res = SpeedLinkup_Net::ReadReply<SpeedLinkup_Net::DiamondRes>(reply);
        // Any other code leaves the earlier price in place, and the panel opens all the same.
        if (res.code == 1) ui->revice_number = res.data.number;
        ui->ShowLosePanel();
    });
}

// The fallback texts are set first, so a share clicked before the reply, or after a failed one,
// still has a title, a summary and an address.
void UIManager::GetShareContents() {
    shareTitle = kFallbackShareTitle;
    shareSummary = kFallbackShareSummary;
    shareUrl = kFallbackShareUrl;
    engine::Ref<UIManager> self(this);
    Net::Post("/app/app/get_share_contents", engine::HttpForm{}, [self](const std::string& reply) {
        engine::Log::Info("sharedata =" + reply);
        auto* ui = self.TryGet();
        if (!ui) return;
        const auto res = SpeedLinkup_Net::ReadReply<SpeedLinkup_Net::ShareData>(reply);
        // Leaves the three texts as a set: they are replaced together or not at all.
        if (res.code != 1) return;
        ui->shareTitle = res.data.wechat.title;
        ui->shareSummary = res.data.wechat.summary;
        ui->shareUrl = res.data.wechat.target_url;
    });
}

// Fetches the diamond count that BuyTimeClick compares with the price. Until a reply with code 1
// arrives, the previous count stands, which is 0 at first.
void UIManager::GetSelfProduct() {
    engine::Ref<UIManager> self(this);
    Net::Post("/app/game/check_product", engine::HttpForm{}, [self](const std::string& reply) {
        engine::Log::Info("data =" + reply);
        auto* ui = self.TryGet();
        if (!ui) return;
        const auto res = SpeedLinkup_Net::ReadReply<SpeedLinkup_Net::SelfProductData>(reply);
        if (res.code == 1) ui->diamondCount = res.data.diamond;
    });
}

// Either opens the store or asks the server for a revive. The revive happens only on a reply with
// code 1, so the local count merely chooses between the two.
void UIManager::BuyTimeClick() {
    if (reviveBusy_) return;
    // Equal amounts are enough: 30 diamonds at a price of 30 send the request, 29 open the store.
    if (diamondCount < revice_number) {
        ShellStore::Open(GetWorld().Find("Canvas"));
        return;
    }
    // Blocks further clicks until the reply, so one click cannot turn into several paid requests.
    reviveBusy_ = true;
    engine::Ref<UIManager> self(this);
    Net::Post("/app/game/revive", GameIdForm(curLevelData), [self](const std::string& reply) {
        engine::Log::Info("data =" + reply);
        auto* ui = self.TryGet();
        if (!ui) return;
        // Lowered before the code is looked at, so the player can try again after a refusal.
        ui->reviveBusy_ = false;
        if (SpeedLinkup_Net::ReadReply<SpeedLinkup_Net::Resesponse>(reply).code == 1) ui->Revive();
    });
}

// Shared end of the paid and the shared revive. Both flags are cleared before the game's revived
// step, which therefore starts on a board that is neither paused nor over.
void UIManager::Revive() {
    if (audioManager.TryGet()) audioManager->playAudioClip(AudioManager::AudioType::BuyProp);
    Need("LosePanel").SetActive(false);
    GameManager::IsPause = false;
    GameManager::IsOver = false;
    if (game_.revived) game_.revived();
    AnimationMgr::ToastTip(nullptr, "复活成功");
}

void UIManager::ShareGameClick() {
    if (!Quon::Kesh::WeChatModule::Android::IsInstallWx()) {
        AnimationMgr::ToastTip(nullptr, "未识别到微信应用程序，请配合微信使用");
        return;
    }
    Quon::Kesh::WeChatModule::Android::ShareUrlWx(shareUrl, shareTitle, shareSummary,
                                                  Quon::Kesh::WeChatModule::ShareType::Friend);
    // The two flags differ in lifetime: IsShareGame_ stays set and spares later lose panels the
    // text request, while sharePending_ is cleared by the successful callback that uses it.
    IsShareGame_ = true;
    sharePending_ = true;
}

void UIManager::WXShareCallBack(const Quon::Kesh::WeChatModule::wxCallbackStruct& res) {
    engine::Log::Info(fmt::format("share result: {} {} {}", res.FuncName, res.result, res.msg));
    // Only the answer to this lose panel's own share revives, and only once.
    if (!res.result || !sharePending_ || !Need("LosePanel").ActiveSelf()) return;
    // Cleared before Revive, so a repeated success callback finds no pending share and does
    // nothing.
    sharePending_ = false;
    Revive();
}

// ---------------------------------------------------------------- switches

void UIManager::Swap(const std::string& show, const std::string& hide) {
    Need("PausePanel/BG/" + show).SetActive(true);
    Need("PausePanel/BG/" + hide).SetActive(false);
}

// Changes the stored setting and the live source together. The volume is set here because
// ShowSwitches, which applies settings at start, does not raise one.
void UIManager::SetSoundOnClick() {
    MusicMgr::OpenSound();
    if (audioManager.TryGet() && audioManager->Source()) audioManager->Source()->SetVolume(1.0f);
    Swap("SoundOnButton", "SoundOffButton");
}

void UIManager::SetSoundOffClick() {
    MusicMgr::CloseSound();
    if (audioManager.TryGet() && audioManager->Source()) audioManager->Source()->SetVolume(0.0f);
    Swap("SoundOffButton", "SoundOnButton");
}

void UIManager::SetMusicOnClick() {
    if (audio.TryGet()) audio->SetVolume(1.0f);
    MusicMgr::OpenMusic();
    Swap("MusicOnButton", "MusicOffButton");
}

// Mutes the shell's own source, whereas the sound switches act on the one owned by AudioManager,
// so either can be off while the other plays.
void UIManager::SetMusicOffClick() {
    if (audio.TryGet()) audio->SetVolume(0.0f);
    MusicMgr::CloseMusic();
    Swap("MusicOffButton", "MusicOnButton");
}

// Reached from the button shown while the shock is on, hence the false; the visible button then
// agrees with what ShowSwitches would show for that setting.
void UIManager::SetShockOnClick() {
    MusicMgr::SetPhoneShock(false);
    Swap("ShockOffButton", "ShockOnButton");
}

void UIManager::SetShockOffClick() {
    MusicMgr::SetPhoneShock(true);
    Swap("ShockOnButton", "ShockOffButton");
}

}  // namespace Scripts
