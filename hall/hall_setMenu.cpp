/*
 * Wires the settings panel: four on/off switches, the logout confirmation and the account deletion
 * dialog. Awake creates both dialogs under this node, wires the buttons and runs HallMenu::Awake
 * last. A logout goes from the exit button through the confirmation panel to ConfirmLogout, where
 * isLoad keeps it from starting twice.
 */
#include "hall/hall_setMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/MusicMgr.h"
#include "hall/HallLogout.h"
#include "hall/HallUi.h"
#include "hall/hall_deleteUserMenu.h"
#include "platform/ui/TemplateWiring.h"

void hall_setMenu::Awake() {
    isLoad = false;
    menuBG = &engine::ui::NeedChild(GetNode(), "BG");
    initDeleteUser();
    initExitGame();
    initButton();
    HallMenu::Awake();
}

void hall_setMenu::initDeleteUser() {
    engine::Node& dialog = HallUi::Instantiate("Pub_Hall/loginoffMenu", GetNode());
    dialog.AddComponent<hall_deleteUserMenu>();
    deleteUserMenu = &dialog;
}

void hall_setMenu::initExitGame() {
    engine::Node& panel = HallUi::Instantiate("Pub_Hall/exitloginMenu", GetNode());
    exitLoginMenu = &panel;
    engine::Node& bg = engine::ui::NeedChild(panel, "BG");
    exitLoginBG = &bg;
    engine::ui::OnClick(engine::ui::NeedChild(bg, "cancelBtn"), *this, [this] {
        engine::Node* bgNode = exitLoginBG.TryGet();
        if (!bgNode) return;
        // Copied so that the callback depends on the panel alone and not on this menu.
        engine::Ref<engine::Node> panelRef = exitLoginMenu;
        AnimationMgr::HideMenu(*bgNode, [panelRef] {
            if (engine::Node* p = panelRef.TryGet()) p->SetActive(false);
        });
    });
    engine::ui::OnClick(engine::ui::NeedChild(bg, "confirmBtn"), *this, [this] { ConfirmLogout(); });
    panel.SetActive(false);
}

// isOn is read once, to pick the image shown first; after that only taps on this pair flip it. One
// image is visible at a time, so a tap always lands on the one that leads to the other state.
void hall_setMenu::BindSwitch(const std::string& pair, bool isOn, std::function<void()> turnOn,
                              std::function<void()> turnOff) {
    engine::Node& group = engine::ui::NeedChild(GetNode(), "BG/" + pair);
    engine::Ref<engine::Node> on = &engine::ui::NeedChild(group, "Switch_On");
    engine::Ref<engine::Node> off = &engine::ui::NeedChild(group, "Switch_Off");
    on->SetActive(isOn);
    off->SetActive(!isOn);
    // Holds its own copies of both Refs, since the handlers run long after this call has returned.
    auto show = [on, off](bool nowOn) {
        if (engine::Node* n = on.TryGet()) n->SetActive(nowOn);
        if (engine::Node* n = off.TryGet()) n->SetActive(!nowOn);
    };
    engine::ui::OnClick(*off, *this, [show, turnOn] {
        turnOn();
        show(true);
    });
    engine::ui::OnClick(*on, *this, [show, turnOff] {
        turnOff();
        show(false);
    });
}

void hall_setMenu::initButton() {
    BindSwitch("Music_Switch_On", MusicMgr::GetMusicVolume(), MusicMgr::OpenMusic, MusicMgr::CloseMusic);
    BindSwitch("Sound_Switch_On", MusicMgr::GetSoundVolume(), MusicMgr::OpenSound, MusicMgr::CloseSound);
    // The vibration setter takes a bool, so two small lambdas fit it to the callbacks without
    // arguments.
    BindSwitch(
        "Shock_Switch_On", MusicMgr::GetPhoneShock(), [] { MusicMgr::SetPhoneShock(true); },
        [] { MusicMgr::SetPhoneShock(false); });
    BindSwitch("Human_Switch_On", MusicMgr::GetHumanVolume(), MusicMgr::OpenHuman, MusicMgr::CloseHuman);
    engine::ui::OnClick(engine::ui::NeedChild(GetNode(), "BG/Button_Exit"), *this, [this] { openExitGame(); });
    engine::ui::OnClick(engine::ui::NeedChild(GetNode(), "BG/Button_loginoff"), *this, [this] { openDeleteUser(); });
}

void hall_setMenu::openSetMenu() {
    // Opening the menu anew lets a logout be confirmed again.
    isLoad = false;
    OpenMenu();
}

void hall_setMenu::openExitGame() {
    engine::Node* panel = exitLoginMenu.TryGet();
    engine::Node* bg = exitLoginBG.TryGet();
    if (!panel || !bg) return;
    panel->SetActive(true);
    AnimationMgr::ShowMenu(*bg, nullptr);
}

void hall_setMenu::openDeleteUser() {
    engine::Node* dialog = deleteUserMenu.TryGet();
    if (auto* menu = dialog ? dialog->GetComponent<hall_deleteUserMenu>() : nullptr) menu->openDeleteUser();
}

void hall_setMenu::ConfirmLogout() {
    // A second tap while the scene loads stops here and starts no second load.
    if (isLoad) return;
    AnimationMgr::KillAllTweens();
    isLoad = true;
    // The saved login is dropped before the load starts, so the Login scene does not come up with
    // it still in place.
    HallLogout::ForgetLogin();
    StartRoutine(DataMgrScenes::LoadScene("Login"));
}
