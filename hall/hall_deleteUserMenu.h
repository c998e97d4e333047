#pragma once
// The account deletion dialog: the agreement, then a final confirmation,
// then one deletion request; on success the stored login is forgotten and
// the login scene loads.

#include "hall/HallMenu.h"

class hall_deleteUserMenu : public HallMenu {
public:
    bool isLoad = false;  // the deletion request has been sent
    engine::Ref<engine::Node> confirmDeleteMenu;
    engine::Ref<engine::Node> confirmDeleteBG;

    void openDeleteUser();
    void DeleteUser();

    void Awake() override;

protected:
    std::vector<std::string> CloseButtons() const override { return {"BG/cancelBtn"}; }

private:
    void initConfirmDeleteMenu();
    void OnDeleted(const std::string& reply);
};
