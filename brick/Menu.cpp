/*
 * Runs the game's popups with one component: Start picks the setup by the node's name, the setup
 * binds the buttons, and OnButton acts on the name of the touched node. A press may change the
 * game state, report to the server through Playing, revive the ball or leave for the hall. isTouch
 * latches the first closing choice so that a second tap does nothing, while reviving_ is cleared
 * again after a refusal. Server replies can arrive after the menu is gone, so their callbacks hold
 * an engine::Ref and test it before touching the menu.
 */
#include "brick/Menu.h"

#include "account/Events.h"
#include "account/IAPManager.h"
#include "brick/Config.h"
#include "brick/Debug.h"
#include "brick/Data.h"
#include "brick/Events.h"
#include "brick/Game.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "brick/SoundsHandle.h"
#include "brick/VibrateHandle.h"
#include "foundation/AnimationMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/Net.h"
#include "platform/core/Guard.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/services/HttpForm.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace Quon::DZK {
namespace {

// Start compares the node's name with these, so whoever creates a menu must name it exactly so.
// The win and fail menus come from the same template, and only the name tells them apart.
constexpr const char* kPause = "暂停菜单";
constexpr const char* kFail = "闯关失败菜单";
constexpr const char* kWin = "闯关成功菜单";
constexpr const char* kStar = "星星评分";
constexpr const char* kStart = "开始游戏菜单";
constexpr const char* kRevive = "没球了复活菜单";
constexpr const char* kShareButton = "failMenu/Button_twoButton/Button_fenxiang";

void SetText(engine::Node* node, const std::string& value) {
    if (auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr) text->SetText(value);
}

void SetActive(engine::Node* node, bool on) {
    if (node) node->SetActive(on);
}

// A missing node gives a default vector rather than an error, so a reward flight can still be
// started.
engine::Vec3 WorldPosition(engine::Node& root, const std::string& path) {
    engine::Node* node = root.Find(path);
    return node ? node->Position() : engine::Vec3{};
}

// Guards the reads of level data below: without a record for the current level, HallLevel falls
// back to Config and ShowRewards leaves the layout as it is.
bool HaveLevel() { return LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel()); }
int HallLevel() { return HaveLevel() ? LevelDataMgr::GetLevelData().HallLevel : Config::HallLevel; }

// The reward list into a layout's three icons; an empty entry hides its icon.
void ShowRewards(engine::Node& root, const std::string& layout) {
    if (!HaveLevel()) return;
    const ::RewardList r = LevelDataMgr::GetLevelReward();
    for (int i = 0; i < 3; ++i) {
        // Icons are numbered from 1 and rewards from 0. Rewards of 5, 0, 2 show 5 in showIcon1 and
        // 2 in showIcon3, and hide showIcon2.
        const std::string icon = layout + "/showIcon" + std::to_string(i + 1);
        SetText(root.Find(icon + "/numText"), std::to_string(r[i]));
        if (r[i] == 0) SetActive(root.Find(icon), false);
    }
}

void OpenStore(const std::string& msg) {
    // A purchase is only logged. It does not revive by itself; the player has to press the revive
    // button again.
    Kesh::IAPManager::LoadStore(Game::GameCanvas.TryGet(), Kesh::IAPManager::BuyCallBackFn([](bool ok, auto) {
                                    if (ok) Debug::Log("购买成功");
                                }));
    Game::Toast(msg);
}

}  // namespace

void Menu::Start() {
    const std::string& name = GetNode().Name();
    if (name == kPause) {
        InitPause();
    } else if (name == kFail) {
        InitFail();
    } else if (name == kWin) {
        InitWin();
    } else if (name == kStar) {
        InitStarRating();
    } else if (name == kStart) {
        InitStartMenu();
    } else if (name == kRevive) {
        Bind("Canvas/没球了复活菜单/BG/没球了Button", "没球了Button");
        Bind("Canvas/没球了复活菜单/BG/Text_不用了谢谢", "Text_不用了谢谢");
    }
}

void Menu::OnDestroy() {
    // Only InitFail subscribes. Without this the event would go on calling a destroyed menu.
    if (subscribed_) Kesh::Events::WXSDK::WXShareCallBackEvent.Off(this, &Menu::ShareResult);
}

// `name` is what OnButton compares, so it has to match one of its branches or a switch name. The
// handler holds a bare pointer to this menu, which fits because the buttons are nodes below the
// menu's own.
void Menu::Bind(const std::string& path, const std::string& name) {
    Game::BindTouch(GetNode().Find(path), name, [this](engine::Node& n) { OnButton(n); });
}

bool Menu::AddPrompt(const std::string& name, const char* confirmPath, const char* confirmName, const char* closePath,
                     const char* closeName) {
    const Data::Prefab prefab = Data::GetPrefab(name);
    // The template must have been cached by Loading beforehand; without it nothing is created and
    // the caller is told.
    if (!prefab) return false;
    engine::Node& prompt = GetWorld().Instantiate(*prefab, &GetNode());
    // ShowPrompt and InitPause find the prompt by this name. It starts hidden and, as a child of
    // the menu, goes away with it.
    prompt.SetName(name);
    prompt.SetActive(false);
    Game::BindTouch(prompt.Find(confirmPath), confirmName, [this](engine::Node& n) { OnButton(n); });
    Game::BindTouch(prompt.Find(closePath), closeName, [this](engine::Node& n) { OnButton(n); });
    return true;
}

void Menu::InitPause() {
    // The prompts come first, and setup goes on only when both exist, since Exit and Reset do
    // nothing but open them.
    if (!AddPrompt("回到首页提示", "BG/Button_confirm", "回到首页Button_confirm", "BG/Button_cancel",
                   "回到首页Button_cancel")) {
        return;
    }
    if (!AddPrompt("重新开始菜单", "BG/restartBtn", "重新开始菜单restartBtn", "BG/Button_Close",
                   "重新开始菜单Button_Close")) {
        return;
    }
    if (engine::Node* restart = GetNode().Find("重新开始菜单"); restart && HaveLevel()) {
        const auto& level = LevelDataMgr::GetLevelData();
        SetText(restart->Find("BG/title"), level.LevelText);
        // The path uses the name given to the button in AddPrompt, not the template's restartBtn,
        // so this has to run after AddPrompt.
        SetText(restart->Find("BG/重新开始菜单restartBtn/icon/cost"), std::to_string(level.Cost));
        ShowRewards(*restart, "BG/showLayout");
    }
    Bind("BG/Button_Close", "暂停_Button_Close");
    Bind("BG/Button_Exit", "暂停_Button_Exit");
    Bind("BG/Button_Reset", "暂停_Button_Reset");
    for (const char* group : {"Sound", "Shock", "Music", "Human"}) {
        // The box is called Sound_Switch_On in either state and holds two buttons, Switch_On and
        // Switch_Off. Binding them with the group in front, as Sound_Switch_Off and so on, lets
        // OnButton tell the four groups apart.
        const std::string base = std::string("BG/Switches/") + group + "_Switch_On/";
        Bind(base + "Switch_Off", std::string(group) + "_Switch_Off");
        Bind(base + "Switch_On", std::string(group) + "_Switch_On");
    }
    // Must follow the bindings, because ShowSwitches looks for the buttons under their bound
    // names.
    ShowSwitches();
}

void Menu::ShowSwitches() {
    const std::array<std::pair<const char*, bool>, 4> groups = {{{"Shock", VibrateHandle::GetisVibrate()},
                                                                 {"Sound", SoundsHandle::GetOpenEffect()},
                                                                 {"Music", SoundsHandle::GetOpenBGM()},
                                                                 {"Human", SoundsHandle::GetOpenHumanVoice()}}};
    for (const auto& [group, on] : groups) {
        engine::Node* box = GetNode().Find(std::string("BG/Switches/") + group + "_Switch_On");
        if (!box) continue;
        // Exactly one button of each pair is shown, the one that names the present setting: with
        // sound on, Sound_Switch_On is visible and Sound_Switch_Off is hidden.
        const std::string prefix = std::string(group) + "_Switch_";
        SetActive(box->Find(prefix + "On"), on);
        SetActive(box->Find(prefix + "Off"), !on);
    }
    // Hides the whole Human box whatever its setting, so this comes after the loop has set its
    // buttons.
    SetActive(GetNode().Find("BG/Switches/Human_Switch_On"), false);
}

void Menu::InitFail() {
    Kesh::Events::WXSDK::WXShareCallBackEvent.On(this, &Menu::ShareResult);
    subscribed_ = true;
    engine::Node& self = GetNode();
    // The template carries the layouts for failing, winning and winning the last level, so the
    // other two must be switched off.
    SetActive(self.Find("failMenu"), true);
    SetActive(self.Find("winMenu"), false);
    SetActive(self.Find("finalwinMenu"), false);
    // The share button appears on the first fail menu only. That menu sets the flag, and later
    // ones hide the button for as long as the flag stays set.
    if (Playing::haveFailShare) {
        SetActive(self.Find(kShareButton), false);
    } else {
        Playing::haveFailShare = true;
    }
    engine::Guard("brick revive price", [&] {
        engine::Node* cost = self.Find("failMenu/Button_twoButton/Button_goumai/Text/icon/cost");
        // The price arrives later: GetFHNum posts a request and fills the label when the answer
        // comes, so the menu is usable before that.
        GetFHNum(cost ? cost->GetComponent<engine::ui::Text>() : nullptr);
    });
    Bind("failMenu/Button_twoButton/Button_goumai", "闯关失败Button");
    Bind("failMenu/endBtn", "闯关失败Button_Close");
    Bind(kShareButton, "闯关失败_分享按钮");
    SoundsHandle::AudioPlay("arkanoid_game_lose");
}

void Menu::InitWin() {
    engine::Node& self = GetNode();
    SetActive(self.Find("failMenu"), false);
    SetActive(self.Find("winMenu"), false);
    SetActive(self.Find("finalwinMenu"), false);
    // Without a level record this counts as not the last level, and the ordinary win layout is
    // shown.
    const bool last = HaveLevel() && LevelDataMgr::GetIsLastLevel();
    SetActive(self.Find(last ? "finalwinMenu" : "winMenu"), true);
    // Both layouts are bound under the same names, so OnButton needs no case for the last level.
    // Only the active one can be seen.
    for (const char* part : {"winMenu", "finalwinMenu"}) {
        Bind(std::string(part) + "/nextBtn", "闯关成功Button");
        Bind(std::string(part) + "/closeBtn", "闯关成功Button_Close");
        ShowRewards(self, std::string(part) + "/showLayout");
    }
    SoundsHandle::AudioPlay("arkanoid_game_pass");
}

void Menu::InitStarRating() {
    // The cast drops the fraction: 59.9 seconds reads as 59s.
    SetText(GetNode().Find("Canvas/星星评分/box/Text"), std::to_string(static_cast<int>(Playing::PlayGameTime)) + "s");
}

void Menu::InitStartMenu() {
    Bind("Canvas/开始游戏菜单/BG/开始按钮", "开始按钮");
    // The number comes from Config::Level when isDZK is set and from Config::HallLevel otherwise;
    // a level of 12 reads 第12关.
    SetText(GetNode().Find("Canvas/开始游戏菜单/BG/TopFrame/Title"),
            "第" + std::to_string(LevelDataMgr::isDZK ? Config::Level : Config::HallLevel) + "关");
}

// The touched button names the present setting, so touching On switches the setting off and the
// reverse. False means the name is no switch, and OnButton goes on to its other branches.
bool Menu::Switch(const std::string& name) {
    if (name == "Music_Switch_On") {
        SoundsHandle::SetOpenBGM(false);
    } else if (name == "Music_Switch_Off") {
        SoundsHandle::SetOpenBGM(true);
    } else if (name == "Sound_Switch_On") {
        SoundsHandle::SetOpenEffect(false);
    } else if (name == "Sound_Switch_Off") {
        SoundsHandle::SetOpenEffect(true);
    } else if (name == "Shock_Switch_On") {
        VibrateHandle::SetVibrate(false);
    } else if (name == "Shock_Switch_Off") {
        VibrateHandle::SetVibrate(true);
    } else if (name == "Human_Switch_On") {
        SoundsHandle::SetOpenHumanVoice(false);
    } else if (name == "Human_Switch_Off") {
        SoundsHandle::SetOpenHumanVoice(true);
    } else {
        return false;
    }
    // For Music_Switch_On the last underscore is at 12, so group is Music_Switch_ and other is
    // Music_Switch_Off. The box is built from the part before the first underscore and always ends
    // in _Switch_On.
    const size_t cut = name.rfind('_');
    const std::string group = name.substr(0, cut + 1);
    const std::string other = group + (name.substr(cut + 1) == "On" ? "Off" : "On");
    engine::Node* box = GetNode().Find("BG/Switches/" + name.substr(0, name.find('_')) + "_Switch_On");
    if (box) {
        SetActive(box->Find(name), false);
        SetActive(box->Find(other), true);
    }
    return true;
}

void Menu::ShowPrompt(const std::string& name) { SetActive(GetNode().Find(name), true); }

void Menu::OnButton(engine::Node& node) {
    SoundsHandle::TouchAudioPlay();
    const std::string name = node.Name();
    Debug::Log("touch " + name + " button! this = " + GetNode().Name() + "!");
    // Switches are handled before the isTouch tests, so they can be flipped as often as the player
    // likes.
    if (name == "NodeName" || Switch(name)) return;
    if (name == "暂停_Button_Close") {
        // Play resumes only out of Suspend, so a press in another state changes nothing and does
        // not use up isTouch.
        if (!GameStateNotice::Is(EnumGameState::Suspend) || isTouch) return;
        isTouch = true;
        GameStateNotice::SetGameState(EnumGameState::Running);
        engine::Destroy(GetNode());
    } else if (name == "暂停_Button_Exit") {
        ShowPrompt("回到首页提示");
    } else if (name == "暂停_Button_Reset") {
        ShowPrompt("重新开始菜单");
    } else if (name == "回到首页Button_cancel" || name == "重新开始菜单Button_Close") {
        // The button sits in BG, which sits in the prompt, so the prompt is two levels up. It is
        // hidden, not destroyed, so that ShowPrompt can open it again.
        engine::Node* parent = node.Parent();
        SetActive(parent ? parent->Parent() : nullptr, false);
    } else if (name == "回到首页Button_confirm") {
        if (isTouch) return;
        isTouch = true;
        // The round is reported as over, with zeros for the last two arguments, before the screen
        // changes to the hall.
        Playing::SendGameOver(HallLevel(), 0, 0);
        Game::quit_level();
        Game::levelLose();
        Playing::GoHall();
    } else if (name == "重新开始菜单restartBtn") {
        if (isTouch) return;
        isTouch = true;
        // The restart happens in the callback, which captures nothing and so does not depend on
        // the menu that the next line destroys.
        Playing::SendStartGame(HallLevel(), [] { GameStateNotice::SetGameState(EnumGameState::ReStart); });
        engine::Destroy(GetNode());
    } else if (name == "闯关成功Button" || name == "闯关成功Button_Close") {
        if (isTouch) return;
        isTouch = true;
        const bool next = name == "闯关成功Button";
        engine::Ref<Menu> self(this);
        // The menu is kept until the reward has been shown, because Reward needs its icon
        // positions. Only then does `next` decide between the following level and the hall.
        Reward([self, next] {
            Debug::Log("==========");
            if (next) {
                GameStateNotice::SetGameState(EnumGameState::NextLeve);
                if (Menu* menu = self.TryGet()) engine::Destroy(menu->GetNode());
            } else {
                Playing::GoHall();
            }
        });
    } else if (name == "闯关失败Button") {
        // Uses reviving_ instead of isTouch, so that after a refusal the player can still close
        // the menu or share.
        Revive();
    } else if (name == "闯关失败Button_Close") {
        if (isTouch) return;
        isTouch = true;
        Playing::SendGameOver(HallLevel(), 0, 0);
        Playing::GoHall();
    } else if (name == "闯关失败_分享按钮") {
        Share();
    } else if (name == "开始按钮") {
        // Works only in Prepare; the press leads to BuyProp, not straight to play.
        if (!GameStateNotice::Is(EnumGameState::Prepare) || isTouch) return;
        isTouch = true;
        GameStateNotice::SetGameState(EnumGameState::BuyProp);
        engine::Destroy(GetNode());
    }
}

// One revive request at a time; a refusal lets the player try again (after
// buying diamonds in the store it opened).
void Menu::Revive() {
    if (reviving_) return;
    reviving_ = true;
    engine::Ref<Menu> self(this);
    FH(
        [self] {
            // Emitted even if the menu has gone in the meantime, since the server has already
            // granted the revive. Only the destroy needs the menu.
            Events::Playing::PlayingEvent.Emit(EnumPlayingEvent::Go_On_Game);
            if (Menu* menu = self.TryGet()) engine::Destroy(menu->GetNode());
        },
        [self] {
            if (Menu* menu = self.TryGet()) menu->reviving_ = false;
        });
}

void Menu::Share() {
    if (!Kesh::WeChatModule::IsInstallWx()) Game::Toast("未识别到微信应用程序，请配合微信使用!~");
    // Set before the address is requested, so that ShareResult recognises the answer whenever it
    // comes.
    shareStarted_ = true;
    // The callback captures nothing from the menu, so it can run after the menu is destroyed.
    Game::GetShareUrl([](const Game::DataWeChat& share) {
        Kesh::WeChatModule::ShareUrlWx(share.target_url, share.title, share.summary, Kesh::WeChatModule::ShareType::Friend);
    });
}

// Only a share this menu started revives: a result from elsewhere (the
// lobby's share) must not give a free ball.
void Menu::ShareResult(Kesh::WeChatModule::wxCallbackStruct result) {
    // isTouch also blocks a late result: once the player has chosen to close, a successful share
    // no longer revives.
    if (!shareStarted_ || !result.result || isTouch) return;
    isTouch = true;
    Events::Playing::PlayingEvent.Emit(EnumPlayingEvent::Go_On_Game);
    engine::Destroy(GetNode());
}

// The reward flight runs once the end report is answered, so the popup
// shows the totals the server has just credited.
void Menu::Reward(std::function<void()> then) {
    engine::Ref<Menu> self(this);
    Playing::WhenGameOverReplied([self, then] {
        Menu* menu = self.TryGet();
        // If the menu is gone when the reply comes, neither the flight nor `then` runs. Callers
        // must leave the node alive until `then`, as OnButton does.
        if (!menu) return;
        engine::Node& root = menu->GetNode();
        ::AnimationMgr::SettlementAward(Game::GameCanvas.TryGet(), WorldPosition(root, "winMenu/showLayout/showIcon1"),
                                            WorldPosition(root, "winMenu/showLayout/showIcon2"),
                                            WorldPosition(root, "winMenu/showLayout/showIcon3"), then);
    });
}

void Menu::GetFHNum(engine::ui::Text* label) {
    // The label belongs to a menu that may be closed before the reply, so it is held by reference
    // and tested before it is written.
    engine::Ref<engine::ui::Text> text(label);
    engine::HttpForm form;
    form.Add("game_id", std::to_string(Config::GameID));
    Kesh::Net::Post("/app/game/get_revice_number", form, [text](const std::string& reply) {
        if (!Game::DealNet(reply)) return;
        std::string msg;
        const int code = Game::ReplyCode(reply, &msg);
        if (code == -200) {
            // The retry sends the whole request again for the same label; if that has gone by
            // then, a null label is passed on and the price is not shown.
            Game::ShowRetryAlert([text] { GetFHNum(text.TryGet()); });
            return;
        }
        std::string number = "NaN";
        if (code == 1) {
            const nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
            const nlohmann::json n = j.value("/data/number"_json_pointer, nlohmann::json());
            // The number may come as text or as a JSON number, and "5" and 5 both show 5. Strings
            // are taken with get because dump would keep the quotes. Anything else shows NaN.
            number = n.is_string() ? n.get<std::string>() : n.is_number() ? n.dump() : "NaN";
        } else {
            Game::Toast(msg);
        }
        if (engine::ui::Text* t = text.TryGet()) t->SetText(number);
    });
}

// Code 1 runs `callback`, -200 offers a retry, and other codes count as a refusal, which opens the
// store with the server's message and then runs `failed`.
void Menu::FH(std::function<void()> callback, std::function<void()> failed) {
    engine::HttpForm form;
    form.Add("game_id", std::to_string(Config::GameID));
    Kesh::Net::Post("/app/game/revive", form, [callback, failed](const std::string& reply) {
        if (!Game::DealNet(reply)) return;
        std::string msg;
        const int code = Game::ReplyCode(reply, &msg);
        if (code == 1) {
            if (callback) callback();
        } else if (code == -200) {
            // Neither callback has run at this point; both are handed on to the new attempt, so
            // Revive's lock stays closed while the retry alert is open.
            Game::ShowRetryAlert([callback, failed] { FH(callback, failed); });
        } else {
            OpenStore(msg);
            if (failed) failed();
        }
    });
}

}  // namespace Quon::DZK
