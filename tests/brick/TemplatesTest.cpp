// Every node the brick-breaker's components look up is in its template.

#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

// One row: a template's resource path and the node paths that must exist in it. The pointers refer
// to string literals, which live as long as the program, so rows can be copied freely.
struct TemplateNames {
    const char* path;
    // Paths start below the template's root, so the root's own name is left out. A path such as
    // Game/WallBox/Wall-Left also proves that its parents exist.
    std::vector<const char*> nodes;
};

// The parameter is a whole template, so a row is one test however many names it lists.
class Templates : public ::testing::TestWithParam<TemplateNames> {};

// Checks presence only: a node of the right name passes whatever its components, position or
// active state. Names must match exactly, including spaces, as in "Prop_increase attack" and "遮罩
// (1)", so renaming a node means changing the template, the code that looks it up and the row here
// together.
TEST_P(Templates, HoldEveryNameTheirComponentsFind) {
    // A new world for each row keeps one template's nodes out of the next row's test.
    kesh::test::HeadlessWorld hw;
    auto prefab = engine::Resources::Get().LoadTemplate(GetParam().path);
    // Stops the test here, since the next step dereferences the template; the path in the message
    // tells which one failed to load.
    ASSERT_TRUE(prefab) << GetParam().path;
    // With no parent given, the template stands alone in the world, and the search below starts
    // from its own root.
    engine::Node& root = hw.World().Instantiate(*prefab, nullptr);
    // Expects rather than asserts, so one run reports all the missing names of a template instead
    // of just the first. The message joins template and node path, because the test's own name
    // holds only a number.
    for (const char* name : GetParam().nodes) EXPECT_NE(root.Find(name), nullptr) << GetParam().path << ": " << name;
}

// Tests are named by row index, t0, t1 and so on, because the paths contain slashes and other
// characters that gtest does not accept in names. Inserting a row therefore renumbers those after
// it, and a test filter that uses a number then picks another template. When a component starts to
// look up a further node, add its path to that template's row.
INSTANTIATE_TEST_SUITE_P(
    Brick, Templates,
    ::testing::Values(
        TemplateNames{"DZK/Prefab/Loading", {"Canvas", "Canvas/Text"}},
        TemplateNames{"DZK/Prefab/Hall", {"Canvas", "Canvas/开始游戏", "Canvas/加载方式/Text", "Canvas/InputField"}},
        TemplateNames{"DZK/Prefab/Playing",
                      {"Canvas", "Game", "Game/BallBox", "Game/BrickBox", "Game/PropBox", "Game/BreakFXBox",
                       "Game/WallBox/Wall-Bottom", "Game/WallBox/Wall-Left", "Game/WallBox/Wall-Right",
                       "Game/WallBox/Wall-Top", "Game/RacketBox/Racket", "Game/RacketBox/Racket/RacketAnim",
                       "Game/RacketBox/tipMove", "Game/RacketBox/CheckPos", "Canvas/Menu", "Canvas/user_property",
                       "Canvas/当前关卡", "Canvas/游戏时间", "Canvas/星级展示/star3/starMask",
                       "Canvas/星级展示/star2/starMask", "Canvas/触摸移动区域", "Canvas/Game/闪屏", "Canvas/是否死亡"}},
        TemplateNames{"DZK/Prefab/Playing/Ball/Ball", {"Trail", "fireParticle"}},
        TemplateNames{"DZK/Prefab/Playing/Prop/Prop",
                      {"Prop_increase attack", "Prop_strive", "Prop_Split", "Prop_increase", "Prop_shorten",
                       "Prop_no_die", "Prop_BallChangeBig"}},
        TemplateNames{"Pub_DZk/Playing/DZK_toplevelBG", {"level/Text", "pauseBtn"}},
        TemplateNames{"Pub_DZk/Playing/Prop/buyItem",
                      {"Canvas/购买道具/BG/startBtn_jinruyouxi", "Canvas/购买道具/BG/startBtn_goumai",
                       "Canvas/购买道具/BG/道具Box/撞击道具/Text/Image", "Canvas/购买道具/BG/道具Box/撞击道具/ItemIcon/tick",
                       "Canvas/购买道具/BG/道具Box/撞击道具/问号1", "Canvas/购买道具/BG/道具Box/无敌板道具/Text",
                       "Canvas/购买道具/BG/道具Box/无敌板道具/问号2", "Canvas/购买道具/BG/道具Box/额外的球/ItemIcon/tick",
                       "Canvas/购买道具/BG/道具Box/额外的球/问号3", "Canvas/购买道具/tips/bg/content",
                       "Canvas/购买道具/tips/遮罩_close"}},
        TemplateNames{"Pub_UI/setMenu",
                      {"BG/Button_Close", "BG/Button_Exit", "BG/Button_Reset", "BG/Switches/Sound_Switch_On/Switch_Off",
                       "BG/Switches/Sound_Switch_On/Switch_On", "BG/Switches/Shock_Switch_On/Switch_On",
                       "BG/Switches/Music_Switch_On/Switch_Off", "BG/Switches/Human_Switch_On/Switch_On"}},
        TemplateNames{"Pub_UI/backtohomeMenu", {"BG/Button_confirm", "BG/Button_cancel"}},
        TemplateNames{"Pub_UI/restartMenu",
                      {"BG/Button_Close", "BG/restartBtn/icon/cost", "BG/title", "BG/showLayout/showIcon3/numText"}},
        TemplateNames{"Pub_DZk/Playing/DZK_endMenu",
                      {"failMenu/Button_twoButton/Button_goumai/Text/icon/cost",
                       "failMenu/Button_twoButton/Button_fenxiang", "failMenu/endBtn", "winMenu/nextBtn",
                       "winMenu/closeBtn", "winMenu/showLayout/showIcon1/numText", "finalwinMenu/nextBtn",
                       "finalwinMenu/closeBtn", "finalwinMenu/showLayout/showIcon3/numText"}},
        TemplateNames{"DZK/Prefab/Playing/Guide/Guide1", {"Canvas/Guide/遮罩"}},
        TemplateNames{"DZK/Prefab/Playing/Guide/Guide2", {"Canvas/Guide/遮罩"}},
        TemplateNames{"DZK/Prefab/Playing/Guide/Guide3", {"Canvas/Guide/遮罩"}},
        TemplateNames{"DZK/Prefab/Playing/Guide/Guide4", {"Canvas/Guide/遮罩"}},
        TemplateNames{"DZK/Prefab/Playing/Guide/Guide5", {"Canvas/Guide/遮罩"}},
        TemplateNames{"DZK/Prefab/Playing/Guide/Guide6", {"Canvas/Guide/遮罩", "Canvas/Guide/遮罩 (1)"}},
        TemplateNames{"DZK/Prefab/Playing/Menu/开始游戏菜单", {"Canvas/开始游戏菜单/BG/开始按钮", "Canvas/开始游戏菜单/BG/TopFrame/Title"}},
        TemplateNames{"DZK/Prefab/Playing/Menu/没球了复活菜单",
                      {"Canvas/没球了复活菜单/BG/没球了Button", "Canvas/没球了复活菜单/BG/Text_不用了谢谢"}},
        TemplateNames{"DZK/Prefab/Playing/Menu/星星评分", {"Canvas/星星评分/box/Text"}}),
    [](const ::testing::TestParamInfo<TemplateNames>& info) { return "t" + std::to_string(info.index); });

}  // namespace
