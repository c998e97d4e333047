// Every template the lobby loads holds the nodes its code looks up, and the
// places the hall tutorial points at are where the templates put them.

#include "tests/hall/HallFixture.h"

#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using hall_test::HallFixture;

namespace {

// The nodes are paths relative to the template's root. An empty list, as for idlePrefabs, checks
// only that the template can be made.
struct TemplateCase {
    const char* path;
    std::vector<std::string> nodes;
};

// The base must end in a slash: BG/ gives BG/showLayout/showIcon1/numText up to showIcon3. The
// menus that show rewards share this layout of three slots.
std::vector<std::string> RewardIcons(const std::string& base) {
    std::vector<std::string> out;
    for (int k = 1; k <= 3; ++k) out.push_back(base + "showLayout/showIcon" + std::to_string(k) + "/numText");
    return out;
}

// The first list is taken by value, so the second is appended to a copy and the caller's list
// stays as it was.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row per template. A path also vouches for the nodes above it: top/status_gold/Text fails if
// status_gold is missing or renamed, so listing the deepest node is enough. When lobby code starts
// to look up another node, its path belongs in the row of that template.
std::vector<TemplateCase> Cases() {
    std::vector<std::string> page;
    // Ten buttons with five children each make 50 paths, from levelBtn1/starsNode/stars1 to
    // levelBtn10/Text. The child names begin with a slash because they are added straight to the
    // button's name.
    for (int k = 1; k <= 10; ++k) {
        const std::string b = "levelBtn" + std::to_string(k);
        for (const char* child : {"/starsNode/stars1", "/starsNode/stars2", "/starsNode/stars3", "/lock", "/Text"})
            page.push_back(b + child);
    }
    std::vector<TemplateCase> cases = {
        {"Hall/Prefabs/idlePrefabs", {}},
        {"Hall/UI/bigLevel", {"bigLevel", "bigLevel/Viewport/Content"}},
        {"Hall/UI/smallLevel", {"ListContainer", "ListContainer/List", "ListContainer/List/levelName/Text", "backBtn"}},
        {"Hall/prefabs/smallLevelItem", page},
        {"Pub_Hall/hereIcon",
         {"hereIcon_bg/Character/Image_Face", "hereIcon_bg/Character/Image_Kit", "hereIcon_bg/Character/Image_Hair",
          "hereIcon_bg/Character/Image_Body"}},
        {"Hall/UI/hallFrame",
         {"top/status_physicalStrength/Text", "top/status_gold/Text", "top/status_diamonds/Text",
          "top/status_physicalStrength/time", "bottom/gameBtn", "bottom/shopBtn", "bottom/rankBtn"}},
        {"Pub_Hall/sidebar",
         {"sidebarBtn", "reddot", "btnNode/userBtn", "btnNode/setBtn", "btnNode/feedbackBtn/reddot", "btnNode/shareBtn",
          "btnNode/mailBtn/reddot", "btnNode/bagBtn"}},
        {"Pub_Hall/islandrewardMenu", Join({"BG/confirmrewardBtn", "BG/Button_Close"}, RewardIcons("BG/"))},
        {"Pub_Hall/levelMenu",
         Join({"BG/startBtn/icon/cost", "BG/levelTitle", "BG/closeBtn"}, RewardIcons("BG/"))},
        {"Pub_Hall/storeMenu", {"Scroll View/Viewport/Content/diamond_store/itemGroup/item3/itemBG/itemNum",
                                "Scroll View/Viewport/Content/heart_store/itemGroup/item3/purchaselimit",
                                "Scroll View/Viewport/Content/gold_store/itemGroup/item1/Button/Text",
                                "Scroll View/Viewport/Content/tiaozhanquan_store/itemGroup/item2/Button"}},
        {"Pub_Hall/buyTipMenu", {"BG/tipText/rewards/ItemIcon", "BG/tipText/rewards/Text", "BG/buyBtn", "BG/cancelBtn"}},
        {"Pub_Hall/shareRewardMenu", Join({"BG/confirmrewardBtn"}, RewardIcons("BG/"))},
        {"Pub_Hall/exitloginMenu", {"BG/cancelBtn", "BG/confirmBtn"}},
        {"Pub_Hall/loginoffMenu", {"BG/cancelBtn", "BG/agreeBtn"}},
        {"Pub_Hall/confirmLoginoffAlert", {"BG/closeBtn", "BG/Button_oneButton"}},
        {"Pub_Hall/rankMenu", {"Scroll View/Viewport/Content/rankmenuBack/rankmenuBG/Textspacing",
                               "Scroll View/Viewport/Content/rankmenuBack/reward",
                               "Scroll View/Viewport/Content/rankmenuBack/startchallageBtn",
                               "Scroll View/Viewport/Content/rankmenuBack/lastdays/Text",
                               "Scroll View/Viewport/Content/rankmenuBack/tiaozhanquan_bubble/Text",
                               "Scroll View/Viewport/Content/playerdataCard/playerName/playerscoreNum"}},
        {"Pub_Hall/userinfoMenu", {"BG/Avatar/Character/Image_Body", "BG/Avatar/InputField_nickname/editBtn",
                                   "BG/Avatar/InputField_ID/copyBtn", "BG/Avatar/toplevel/Text",
                                   "BG/Avatar/starcount/Text", "BG/Button_Close"}},
        {"Pub_Hall/homeoptionMenu", {"BG/Music_Switch_On/Switch_Off", "BG/Music_Switch_On/Switch_On",
                                     "BG/Sound_Switch_On/Switch_Off", "BG/Sound_Switch_On/Switch_On",
                                     "BG/Shock_Switch_On/Switch_Off", "BG/Shock_Switch_On/Switch_On",
                                     "BG/Human_Switch_On/Switch_Off", "BG/Human_Switch_On/Switch_On", "BG/Button_Exit",
                                     "BG/Button_loginoff", "BG/Button_Close"}},
        {"Pub_Hall/feedbackMenu", {"BG/InputField/Placeholder", "BG/Dropdown/Label", "BG/Button_submit", "BG/Button_Close"}},
        {"Pub_Hall/aboutusMenu", {"BG/Button_Close"}},
        {"Pub_Hall/shareMenu", {"BG/Button_Close", "BG/Button_fenxiang"}},
        {"Pub_Hall/mailMenu", {"BG/Scroll View/Viewport/letterListContent/letter/titleText",
                               "BG/Scroll View/Viewport/letterListContent/loading", "BG/onekeyGet_Btn",
                               "BG/onekeyDelete_Btn", "messageBG/messageTextBG/Scroll View/Viewport/text/body",
                               "messageBG/messageTextBG/reward/Scroll View/Viewport/itemlistcontent",
                               "messageBG/messageTextBG/reward/getBtn/Text", "messageBG/messageTextBG/Button",
                               "messageBG/messageTextBG/reward/Scroll View/Viewport/itemlistcontent/item/itemNum",
                               "messageBG/messageTextBG/Scroll View/Viewport/text/picture"}},
        {"Pub_Hall/itemMenu", {"BG/closeBtn", "BG/SYSTEMItemBG/systemItemBG_info/Image/Text",
                               "BG/SYSTEMItemBG/Scroll View/Viewport/Content/item/itemIcon",
                               "BG/SYSTEMItemBG/toGameItemBtn", "BG/GAMEItemBG/itemUI_bubble/Text",
                               "BG/GAMEItemBG/Scroll View/Viewport/Content/game_LLK/gameItems"}},
        {"Pub_Hall/onekeydeleteMenu", {"BG/cancelBtn", "BG/confirmBtn"}},
        {"Pub_Hall/onekeyGetrewardMenu",
         {"BG/closeBtn", "BG/confirmrewardBtn", "BG/Scroll View/Viewport/itemContent/item/itemIcon",
          "BG/Scroll View/Viewport/itemContent/item/itemNum"}},
        {"Pub_Hall/renameMenu", {"BG/InputField", "BG/Button_Close", "BG/confirmBtn"}},
        {"Pub_Hall/ranklevelMenu",
         {"BG/Button_Close", "BG/Scroll View/Viewport/levelListContent/levelcard/gamemode_icon/heart_num",
          "BG/Scroll View/Viewport/levelListContent/levelcard/levelnWeek",
          "BG/Scroll View/Viewport/levelListContent/levelcard/scoreNum",
          "BG/Scroll View/Viewport/levelListContent/levelcard/tiaozhanBtn"}},
        {"Pub_Hall/rankruleMenu", {"BG/Button_Close"}},
        {"Pub_Hall/rankMenu_rewardBox", {"BG/Button_Close"}},
        {"Pub_Hall/rankshareMenu", {"BG/Button_fenxiang", "BG/Button_Close"}},
        {"Pub_Hall/dailyMenu", {"BG/registerBtn", "BG/dailyItem/allDay/itemslot/item/num", "BG/dailyItem/day7/item/num",
                                "BG/dailyItem/day1/tobesign", "BG/Button_Close"}},
        {"Hall/Prefabs/hallNovice", {"mask", "tipFrame/tipText", "fingerParent/finger", "skipBtn"}},
        {"Hall/UI/gamePlaceholder", {"BG/title", "BG/winBtn", "BG/backBtn"}},
    };
    // A card holds the nodes for both of its states, unlocked and locked, whichever of them is on
    // display, so both branches are listed.
    std::vector<std::string> card = {"Island", "unlocked/Slider/Fill Area/starNum", "unlocked/Text/new",
                                     "unlocked/gift_unlocked/gift_locked", "unlocked/gift_unlocked/gift_received",
                                     "locked/starNum_locked"};
    static const char* const kCards[] = {"Pub_Hall/Islands/islandlevelCard1", "Pub_Hall/Islands/islandlevelCard2",
                                         "Pub_Hall/Islands/islandlevelCard3", "Pub_Hall/Islands/islandlevelCard4",
                                         "Pub_Hall/Islands/islandlevelCard5", "Pub_Hall/Islands/islandlevelCard6",
                                         "Pub_Hall/Islands/islandlevelCard7", "Pub_Hall/Islands/islandlevelCard8"};
    // All eight island cards are held to the same list. A node that is renamed in a single card
    // therefore fails under that card's path.
    for (const char* path : kCards) cases.push_back({path, card});
    return cases;
}

}  // namespace

// Every template is made under one host in one world and stays there until the test ends. The
// lookups start from the new node itself and not from the host, so a node of an earlier template
// cannot satisfy a later row.
TEST_F(HallFixture, EveryTemplateHoldsTheNodesTheLobbyLooksUp) {
    engine::World& world = hw_.World();
    engine::Node& host = world.CreateRoot("Host");
    host.SetActive(false);  // instantiate without waking the lobby's components
    for (const TemplateCase& c : Cases()) {
        SCOPED_TRACE(c.path);
        engine::Node* made = engine::InstantiateTemplate(world, c.path, &host);
        // A template that cannot be made ends the test here, because the lookups below need the
        // node. A missing child is only an EXPECT, so one run lists every missing path of a
        // template.
        ASSERT_NE(made, nullptr);
        for (const std::string& path : c.nodes) EXPECT_NE(made->Find(path), nullptr) << path;
    }
}

// Follows the way of a new player: island 1, then level 1, then the start button of the level
// dialog. Each target is measured just before it is tapped or, for the last, once its dialog is
// open. If a template moves one of them, the numbers here and the tutorial's holes have to move
// together.
TEST_F(HallFixture, TheTutorialHolesCoverIslandOneLevelOneAndTheStartButton) {
    OpenLobby();
    // Rectangles are read straight from the transforms, so the layout has to be brought up to date
    // first; otherwise the centre could be one from before the last change.
    engine::ui::ForceLayout(hw_.World());
    // The canvas height. World positions have their origin in the middle of the canvas, so -h / 2,
    // which is -667, is the bottom edge.
    const float h = 1334.0f;
    // Takes the centre of the node's rectangle and not its position, since the two differ when the
    // pivot is off centre.
    auto centre = [this](const std::string& path) {
        return engine::ui::RectTransform::Of(hw_.Get(path))->WorldRect().Center();
    };
    const engine::Vec2 island = centre("Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1");
    EXPECT_NEAR(island.x, 0.0f, 1.0f);
    // 347 above the bottom edge, which is -667 + 347 = -320. The margin of 2 allows for small
    // rounding in the layout.
    EXPECT_NEAR(island.y, -h / 2 + 347, 2.0f);

    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1"));
    // The level pages appear only after the tap on the island, so they need time to open and a
    // layout pass of their own before level 1 can be measured.
    hw_.Seconds(0.3f);
    engine::ui::ForceLayout(hw_.World());
    const engine::Vec2 level = centre("Canvas/hallMenu/bigLevel/smallLevel/ListContainer/List/smallLevelItem/levelBtn1");
    // Level 1 sits 55 to the right of the middle, unlike the island and the start button, which
    // are centred.
    EXPECT_NEAR(level.x, 55.0f, 1.0f);
    // 517 above the bottom edge, which is -667 + 517 = -150.
    EXPECT_NEAR(level.y, -h / 2 + 517, 2.0f);

    // The tap opens the dialog because DefaultUser has level 1 open; a locked first level would
    // leave no start button to measure.
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/smallLevel/ListContainer/List/smallLevelItem/levelBtn1"));
    hw_.Seconds(0.5f);
    const engine::Vec2 start = centre("Canvas/levelMenu/BG/startBtn");
    EXPECT_NEAR(start.x, 0.0f, 1.0f);
    // Measured from the middle of the canvas and not from the bottom edge, so this value does not
    // contain h.
    EXPECT_NEAR(start.y, -180.0f, 1.0f);
}
