#pragma once
// The settings menu: music, sound, vibration and voice switches (their
// states and preference keys live in MusicMgr), the logout with its
// confirmation panel and the account deletion dialog.

#include "hall/HallMenu.h"

#include <functional>

class hall_setMenu : public HallMenu {
public:
    engine::Ref<engine::Node> deleteUserMenu;
    engine::Ref<engine::Node> exitLoginMenu;
    engine::Ref<engine::Node> exitLoginBG;
    bool isLoad = false;  // a logout is under way

    void openSetMenu();
    void openExitGame();
    void openDeleteUser();

    void Awake() override;

private:
    void initButton();
    void initExitGame();
    void initDeleteUser();
    // A pair under "BG": "Switch_On" shows while `isOn` says on and turns it
    // off, "Switch_Off" the other way round.
    void BindSwitch(const std::string& pair, bool isOn, std::function<void()> turnOn,
                    std::function<void()> turnOff);
    void ConfirmLogout();
};
