#pragma once
// The level pages of one chapter: pages of ten level buttons in a vertical
// scroll (level 1 at the bottom), each showing the level's number in its
// chapter and a lock or its stars, and a "here" marker with the player's
// avatar above the level to play next. Carried by "Hall/UI/smallLevel".

#include "foundation/LevelDataMgr.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <vector>

namespace engine {
class Node;
namespace ui {
class Image;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace engine

namespace Hall_Net {
struct Set_User_Data;
}

class hallMgr;

class hall_loopList : public engine::Component {
public:
    static constexpr int kButtonsPerPage = 10;
    static constexpr float kMarkerRaise = 200.0f;

    class BtnData {
    public:
        engine::Ref<engine::Node> levelBtn;
        engine::Ref<engine::Node> starsNode;
        engine::Ref<engine::Node> lockObject;
        engine::Ref<engine::ui::Text> levelText;
        int levelIndex = -1;
        std::array<engine::Ref<engine::ui::Image>, 3> starsList;
    };

    engine::Ref<::hallMgr> hallMenu;
    engine::Ref<engine::ui::ScrollRect> levelScrollRect;
    std::vector<BtnData> btnList;
    std::vector<engine::Ref<engine::Node>> pageList;
    engine::Ref<engine::ui::Text> levelName;
    engine::Ref<engine::Node> userPos;
    std::vector<engine::Ref<engine::Node>> selectIcon;

    void resetData(const LevelDataMgr::BigLevelData& bigData, bool isNext);
    void createList();
    void setPos(const LevelDataMgr::BigLevelData& bigData, bool isNext);
    void setLevelState(const LevelDataMgr::BigLevelData& bigData);
    void setUserIconParent(engine::Node& node);
    void setUserIconPos();
    void setUserImage(const Hall_Net::Set_User_Data& data);

    // The scroll position that shows level `smallLevel` of a chapter of
    // `allPage` pages (0 bottom, 1 top).
    static float ScrollPosition(int smallLevel, int allPage);

    void Awake() override;
    void Update(float dt) override;

private:
    void OnLevelTap(size_t index);
};
