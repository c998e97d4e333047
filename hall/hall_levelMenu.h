#pragma once
// The level-start dialog: the current level's title, its cost (hearts, or
// challenge coupons for challenge levels) and its rewards. Its start button
// asks the server to start the level and, once the server has charged the
// cost, records which level was started and loads the level's game scene.

#include "foundation/LevelDataMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <string>

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class hall_levelMenu : public engine::Component {
public:
    engine::Ref<engine::Node> menuBG;
    std::array<engine::Ref<engine::Node>, 3> showIconList;  // hearts, gold, diamonds
    engine::Ref<engine::ui::Text> curCost;
    engine::Ref<engine::ui::Text> curLevelText;
    engine::Ref<engine::ui::Image> healthIcon;
    bool isLoad = false;  // a start request is in flight, or the scene is being left

    void openSetMenu();
    void setLevelMenu();
    void startGame();
    void closeSetMenu();

    void Awake() override;

private:
    void OnStartReply(const std::string& reply, const LevelDataMgr::LevelData& level);
};
