#pragma once
// The lobby's controller, on the scene object "Canvas" of scene "Hall". It
// loads the shared tables, atlases and music, covers the screen, asks the
// server for the challenge levels and the player, then offers to resume an
// interrupted game or builds the lobby: chapter map and level pages, store,
// top and bottom bar, sidebar, menus and the level-start dialog. After a game
// it reopens where the player came from. It slides the bottom tabs, animates
// the sidebar and drives the heart countdown.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace Hall_Net {
struct Get_User_Data;
struct Set_User_Data;
}  // namespace Hall_Net

class hall_novice;
class hall_frameMenu;

class hallMgr : public engine::Component {
public:
    static constexpr float kScreenWidth = 750.0f;
    static constexpr float kTabSlide = 0.2f;

    engine::Ref<hall_novice> HallNovice;
    engine::Ref<engine::Node> showAnim;
    engine::Ref<engine::Node> rankMenu;
    engine::Ref<engine::Node> bigLevelMenu;
    engine::Ref<engine::Node> storeMenu;
    engine::Ref<hall_frameMenu> hallFrame;
    engine::Ref<engine::Node> userMenu;
    engine::Ref<engine::Node> dailyMenu;
    engine::Ref<engine::Node> selectLevel;
    engine::Ref<engine::Node> hallSet;
    engine::Ref<engine::Node> feedbackMenu;
    engine::Ref<engine::Node> aboutusMenu;
    engine::Ref<engine::Node> shareMenu;
    engine::Ref<engine::Node> mailMenu;
    engine::Ref<engine::Node> bagMenu;
    engine::Ref<engine::Node> sidebarFrame;
    bool isAnimation = false;
    bool sidebarAnimation = false;

    void GetRankLevel();
    void GetUserData();
    void initHall(const Hall_Net::Get_User_Data& data);
    void loadSave();
    void startCreateUI(const Hall_Net::Get_User_Data& data);
    void initUI();
    void createRank();
    void initSidebar();
    void initNextLevel(bool IsRegister);
    void openDaily();
    void bottomBtnEvent(int type);
    void openLevel();
    void sidebarMove(engine::Node& frame);
    void UpdateCoin();
    void UpdateHealth();
    void UpdateBag();
    void updataRank();
    void updataRankChallenge(int num);
    void registerUserData(const Hall_Net::Set_User_Data& data);
    void setUserImage(const Hall_Net::Set_User_Data& data);

    // The level a resume would reload, from "SelectBigLevel" and
    // "SelectSmallLevel"; 0 when they are missing, belong to another player
    // or name no level of the catalogue.
    static int ResumeLevel();

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Node& Create(const std::string& path, engine::Node& parent);
    // A menu template under the canvas with its component added.
    template <typename T>
    engine::Node& CreateMenu(const std::string& path);
    template <typename T>
    T* ComponentOf(const engine::Ref<engine::Node>& node) const;
    void OnRankReply(const std::string& reply);
    void OnUserReply(const std::string& reply);
    void OfferUserRetry();
    void FillLobby(const Hall_Net::Get_User_Data& data);
    engine::Node& HallMenuNode();
};
