// Every node the brick-breaker's components look up is in its template.

#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace {

struct TemplateNames {
    const char* path;
    std::vector<const char*> nodes;
};

class Templates : public ::testing::TestWithParam<TemplateNames> {};

TEST_P(Templates, HoldEveryNameTheirComponentsFind) {
    kesh::test::HeadlessWorld hw;
    auto prefab = engine::Resources::Get().LoadTemplate(GetParam().path);
    ASSERT_TRUE(prefab) << GetParam().path;
    engine::Node& root = hw.World().Instantiate(*prefab, nullptr);
    for (const char* name : GetParam().nodes) EXPECT_NE(root.Find(name), nullptr) << GetParam().path << ": " << name;
}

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
        TemplateNames{"Pub_DZk/Playing/Prop/buyItem", {"Canvas/购买道具/BG/startBtn_jinruyouxi"}},
        TemplateNames{"DZK/Prefab/Playing/Menu/星星评分", {"Canvas/星星评分/box/Text"}}),
    [](const ::testing::TestParamInfo<TemplateNames>& info) { return "t" + std::to_string(info.index); });

}  // namespace
