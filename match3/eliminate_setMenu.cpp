/*
 * Builds the menu once in Start: the switches are wired, the two confirm dialogs are created
 * hidden, and the menu hides itself until openSetMenu. After that it is driven by taps. Restart
 * and return to the hall share isLoad as a lock; restart goes through a server reply before the
 * scene is loaded, while the hall is loaded directly. Callbacks that run after an animation or a
 * reply hold a Ref and test it, because the menu or dialog may be gone by then.
 */
#include "match3/eliminate_setMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/GameLevelNet.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/MusicMgr.h"
#include "foundation/NetMgr.h"
#include "match3/Eliminate_SaveMgr.h"
#include "match3/eliminate_menu.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/TemplateWiring.h"
#include "platform/ui/Text.h"

#include <stdexcept>
#include <string>

namespace {

// One row of the switch table. The group is the node name under "Switches/" in the menu's BG, and
// the plain function pointers accept static methods as well as lambdas that capture nothing.
struct Switch {
    const char* group;
    bool (*isOn)();
    void (*turnOn)();
    void (*turnOff)();
};

// Phone shock has a single setter that takes a bool, so two small lambdas turn it into the on and
// off pair the table wants. A further switch needs a row here and a group with Switch_On and
// Switch_Off in the template.
const Switch kSwitches[] = {
    {"Music_Switch_On", MusicMgr::GetMusicVolume, MusicMgr::OpenMusic, MusicMgr::CloseMusic},
    {"Sound_Switch_On", MusicMgr::GetSoundVolume, MusicMgr::OpenSound, MusicMgr::CloseSound},
    {"Shock_Switch_On", MusicMgr::GetPhoneShock, [] { MusicMgr::SetPhoneShock(true); },
     [] { MusicMgr::SetPhoneShock(false); }},
    {"Human_Switch_On", MusicMgr::GetHumanVolume, MusicMgr::OpenHuman, MusicMgr::CloseHuman},
};

// The dialog is deactivated in the callback given to HideMenu rather than here, so that it stays
// visible while the hide animation plays.
void HideAnimated(engine::Node& dialog) {
    engine::Ref<engine::Node> ref(&dialog);
    AnimationMgr::HideMenu(engine::ui::NeedChild(dialog, "BG"), [ref] {
        if (engine::Node* d = ref.TryGet()) d->SetActive(false);
    });
}

}  // namespace

void eliminate_setMenu::Start() {
    isLoad = false;
    // Must be set before initButton, which dereferences it. In the same way both dialogs have to
    // exist before their confirm buttons can be wired below.
    menuBG_ = &engine::ui::NeedChild(GetNode(), "BG");
    initButton();
    restartMenu_ = &initDialog(kRestartTemplate, "Button_Close");
    backHallMenu_ = &initDialog(kBackHallTemplate, "Button_cancel");
    // startGame does not look at isLoad itself, so this test is what stops a second tap from
    // sending a second request. backHall makes the same test inside.
    engine::ui::OnClick(engine::ui::NeedChild(*restartMenu_, "BG/restartBtn"), *this, [this] {
        if (!isLoad) startGame();
    });
    engine::ui::OnClick(engine::ui::NeedChild(*backHallMenu_, "BG/Button_confirm"), *this, [this] { backHall(); });
    // Title and cost are filled in once, here. When the current level does not exist, the texts of
    // the template stay as they are.
    if (LevelDataMgr::IsHaveLevel(LevelDataMgr::GetCurLevel())) {
        const LevelDataMgr::LevelData& level = LevelDataMgr::GetLevelData();
        if (auto* title = engine::ui::NeedChild(*restartMenu_, "BG/title").GetComponent<engine::ui::Text>()) {
            title->SetText(level.LevelText + "关");
        }
        if (auto* cost = engine::ui::NeedChild(*restartMenu_, "BG/restartBtn/icon/cost").GetComponent<engine::ui::Text>()) {
            cost->SetText(std::to_string(level.Cost));
        }
    }
    GetNode().SetActive(false);
}

// Each switch is a pair of nodes of which one is shown, and tapping the visible one flips the
// pair. With music on, Switch_On shows; a tap hides it, shows Switch_Off and calls CloseMusic.
void eliminate_setMenu::initButton() {
    engine::Node& bg = *menuBG_;
    for (const Switch& s : kSwitches) {
        engine::Node& group = engine::ui::NeedChild(bg, std::string("Switches/") + s.group);
        engine::Ref<engine::Node> off(&engine::ui::NeedChild(group, "Switch_Off"));
        engine::Ref<engine::Node> on(&engine::ui::NeedChild(group, "Switch_On"));
        const bool isOn = s.isOn();
        on->SetActive(isOn);
        off->SetActive(!isOn);
        engine::ui::OnClick(*off, *this, [off, on, turn = s.turnOn] {
            off->SetActive(false);
            on->SetActive(true);
            turn();
        });
        engine::ui::OnClick(*on, *this, [off, on, turn = s.turnOff] {
            on->SetActive(false);
            off->SetActive(true);
            turn();
        });
    }
    engine::ui::OnClick(engine::ui::NeedChild(bg, "Button_Reset"), *this, [this] { openDialog(*restartMenu_); });
    engine::ui::OnClick(engine::ui::NeedChild(bg, "Button_Exit"), *this, [this] { openDialog(*backHallMenu_); });
}

// Creates a dialog as a child of the menu node, wires its close button and returns it hidden. The
// close button's name is a parameter because the two templates name it differently. A missing
// template throws, so callers get a valid node.
engine::Node& eliminate_setMenu::initDialog(const char* path, const char* closeChild) {
    engine::Node* dialog = engine::InstantiateTemplate(GetWorld(), path, &GetNode());
    if (!dialog) throw std::runtime_error(std::string("match-3: missing template ") + path);
    engine::Ref<engine::Node> ref(dialog);
    engine::ui::OnClick(engine::ui::NeedChild(*dialog, std::string("BG/") + closeChild), *this, [ref] {
        if (engine::Node* d = ref.TryGet()) HideAnimated(*d);
    });
    dialog->SetActive(false);
    return *dialog;
}

void eliminate_setMenu::openDialog(engine::Node& dialog) {
    dialog.SetActive(true);
    AnimationMgr::ShowMenu(engine::ui::NeedChild(dialog, "BG"), nullptr);
}

// Looks the button up from the node itself and so does not depend on Start having run. closeCall
// may be empty; it runs as soon as closeSetMenu returns, not from the callback that hides the
// node.
void eliminate_setMenu::setButtonEvent(std::function<void()> closeCall) {
    engine::ui::OnClick(engine::ui::NeedChild(GetNode(), "BG/Button_Close"), *this,
                        [this, closeCall = std::move(closeCall)] {
                            closeSetMenu();
                            if (closeCall) closeCall();
                        });
}

// Clears the lock, so that a menu opened anew accepts a restart or an exit. Start must have run,
// since menuBG_ is used here.
void eliminate_setMenu::openSetMenu() {
    GetNode().SetActive(true);
    isLoad = false;
    AnimationMgr::ShowMenu(*menuBG_, nullptr);
}

void eliminate_setMenu::closeSetMenu() {
    engine::Ref<eliminate_setMenu> self(this);
    AnimationMgr::HideMenu(*menuBG_, [self] {
        if (eliminate_setMenu* menu = self.TryGet()) menu->GetNode().SetActive(false);
    });
}

void eliminate_setMenu::startGame() {
    isLoad = true;
    // The level data is taken when the request goes out, and the scene name travels with the
    // callback, so the reply loads the level that was asked for.
    const LevelDataMgr::LevelData level = LevelDataMgr::GetLevelData();
    engine::Ref<eliminate_setMenu> self(this);
    GameLevelNet::PostStartGame(level.GameType, level.HallLevel, [self, scene = level.SceneName](const std::string& reply) {
        eliminate_setMenu* menu = self.TryGet();
        if (!menu) return;
        // The lock holds until this reply: one start per tap, whatever it says.
        if (!NetMgr::CallBack::IsNoError(reply)) {
            // An error reply releases the lock so that the player can try again. On success it
            // stays set, because the scene change is then under way.
            menu->isLoad = false;
            return;
        }
        AnimationMgr::KillAllTweens();
        menu->StartRoutine(DataMgrScenes::LoadScene(scene));
        AnimationMgr::KillAllTweens();
        engine::Log::Infof("不在进行存档");
        Eliminate_SaveMgr::ClearResumeFlag();
    });
}

// Does nothing while isLoad is set, for instance while a restart waits for its reply. No reply
// follows here, so the lock taken below is not released by this method.
void eliminate_setMenu::backHall() {
    if (isLoad) return;
    StartRoutine(DataMgrScenes::LoadScene("Hall"));
    AnimationMgr::KillAllTweens();
    isLoad = true;
    engine::Log::Infof("不在进行存档");
    Eliminate_SaveMgr::ClearResumeFlag();
}
