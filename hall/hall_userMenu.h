#pragma once
// The user card: the player's layered avatar, nickname, user id (with a copy
// button), highest level and total stars, and the rename panel that asks the
// server for a new nickname.

#include "hall/HallMenu.h"
#include "hall/Hall_Net.h"

#include <vector>

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class hallMgr;

class hall_userMenu : public HallMenu {
public:
    static inline const std::string kPlaceholderName = "玩家";

    engine::Ref<::hallMgr> hallMgr;
    engine::Ref<engine::Node> renameMenu, renameMenuBG;
    engine::Ref<engine::ui::Image> body, face, hair, kit;
    engine::Ref<engine::ui::Text> nicknameText;
    engine::Ref<engine::ui::Text> userID;
    engine::Ref<engine::ui::Text> maxLevel;
    engine::Ref<engine::ui::Text> starText;
    std::vector<engine::Ref<engine::Node>> levelList;

    void openUserMenu();
    void setUserData(const Hall_Net::Get_User_Data& data);
    void setUser(const Hall_Net::Set_User_Data& data);

    void Awake() override;

private:
    void Rename();
    void OnRenameReply(const std::string& reply);
    void CloseRename();
};
