/*
 * Leads the player through two confirmations to an account deletion request. Awake builds the
 * second dialog hidden, the agree button shows it, and its own button calls DeleteUser. An
 * accepted reply goes on in OnDeleted, which forgets the login and loads the "Login" scene. Both
 * steps share isLoad, so once the request is out neither button does anything more.
 */
#include "hall/hall_deleteUserMenu.h"

#include "foundation/AnimationMgr.h"
#include "foundation/DataMgrScenes.h"
#include "foundation/Net.h"
#include "foundation/NetMgr.h"
#include "hall/HallLogout.h"
#include "hall/HallUi.h"
#include "platform/ui/TemplateWiring.h"

void hall_deleteUserMenu::Awake() {
    HallMenu::Awake();
    initConfirmDeleteMenu();
    engine::ui::OnClick(engine::ui::NeedChild(GetNode(), "BG/agreeBtn"), *this, [this] {
        engine::Node* confirm = confirmDeleteMenu.TryGet();
        engine::Node* bg = confirmDeleteBG.TryGet();
        if (isLoad || !confirm || !bg) return;
        confirm->SetActive(true);
        AnimationMgr::ShowMenu(*bg, nullptr);
    });
}

void hall_deleteUserMenu::initConfirmDeleteMenu() {
    // On the dialog's root, so its dim covers the whole screen.
    engine::Node& confirm = HallUi::Instantiate("Pub_Hall/confirmLoginoffAlert", GetNode());
    confirmDeleteMenu = &confirm;
    engine::Node& bg = engine::ui::NeedChild(confirm, "BG");
    confirmDeleteBG = &bg;
    engine::ui::OnClick(engine::ui::NeedChild(bg, "closeBtn"), *this, [this] {
        engine::Node* bgNode = confirmDeleteBG.TryGet();
        if (!bgNode) return;
        // The callback holds its own reference to the dialog instead of the menu, so it can run
        // after the menu is gone. The dialog is switched off in the callback because doing it at
        // once would hide the animation.
        engine::Ref<engine::Node> confirmRef = confirmDeleteMenu;
        AnimationMgr::HideMenu(*bgNode, [confirmRef] {
            if (engine::Node* c = confirmRef.TryGet()) c->SetActive(false);
        });
    });
    engine::ui::OnClick(engine::ui::NeedChild(bg, "Button_oneButton"), *this, [this] {
        if (!isLoad) DeleteUser();
    });
    confirm.SetActive(false);
}

void hall_deleteUserMenu::openDeleteUser() { OpenMenu(); }

// A refusal leaves the lock set for the rest of the visit; the close
// buttons still work.
void hall_deleteUserMenu::DeleteUser() {
    // Set before the post, so a second tap while the reply is pending cannot send another request.
    isLoad = true;
    engine::Ref<hall_deleteUserMenu> self(this);
    Quon::Kesh::Net::Post("/app/user/logout", engine::HttpForm{}, [self](const std::string& reply) {
        if (hall_deleteUserMenu* menu = self.TryGet()) menu->OnDeleted(reply);
    });
}

void hall_deleteUserMenu::OnDeleted(const std::string& reply) {
    const auto result = NetMgr::CallBack::Read<Hall_Net::Fail_And_Success>(reply);
    if (!result || !NetMgr::CallBack::IsNoError(*result)) return;
    // Running tweens are stopped before the toast is made, so that nothing the toast starts is
    // stopped with them.
    AnimationMgr::KillAllTweens();
    HallLogout::ForgetDeletedUser();
    AnimationMgr::ToastTip(nullptr, "注销成功");
    StartRoutine(DataMgrScenes::LoadScene("Login"));
}
