// The in-game item bar on a template that carries it: an icon pauses play
// and shows its tips, a second tap resumes, a use button applies the item.

#include "tests/brick/BrickFixture.h"

#include "brick/Ball.h"
#include "brick/GameStateNotice.h"
#include "brick/PropUse.h"
#include "platform/core/World.h"

using namespace Quon::DZK;
using brick_test::BrickFixture;
using brick_test::LevelJson;

namespace {

// Anchors and pivot all sit at 0.5, so pos is an offset from the parent's centre, and nested rects
// add up their offsets.
nlohmann::json Rect(std::vector<float> pos) {
    return {{"type", "RectTransform"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}},
            {"size", {90, 90}}, {"anchoredPosition", pos}};
}

// The Image is what receives the tap, through raycastTarget; the Button alone has no area to hit.
nlohmann::json Button(const std::string& name, std::vector<float> pos) {
    return {{"name", name},
            {"components", {Rect(pos), {{"type", "Image"}, {"color", "#ffffff"}, {"raycastTarget", true}}, {{"type", "Button"}}}}};
}

// Builds the tree from the inside out: groups and tips go into Content, then Viewport, Scroll View
// and propBar wrap it. These names make up the paths used by Shown and Tap, so a rename here must
// be repeated there.
nlohmann::json Bar() {
    nlohmann::json content = {{"name", "Content"}, {"components", {Rect({0, 0})}}, {"children", nlohmann::json::array()}};
    float x = -250;
    // The three groups share the name "group"; only the item text in the button names tells them
    // apart.
    for (const char* item : {"新增一颗球", "球分裂", "球拍增长"}) {
        content["children"].push_back({{"name", "group"},
                                       {"components", {Rect({x, -400})}},
                                       {"children",
                                        {Button(std::string("道具-") + item, {0, 0}),
                                         {{"name", "框"}, {"components", {Rect({0, 0})}}},
                                         Button(std::string(item) + "使用按钮", {0, 100})}}});
        // Centres run -250, 0, 250. Buttons are 90 wide, so neighbours never overlap and a tap has
        // one target.
        x += 250;
    }
    content["children"].push_back({{"name", "propTips"},
                                   {"components", {Rect({0, 200})}},
                                   {"children",
                                    {{{"name", "propName"}, {"components", {Rect({0, 0}), {{"type", "Text"}, {"text", ""}}}}},
                                     {{"name", "propIntroduce"}, {"components", {Rect({0, -40}), {{"type", "Text"}, {"text", ""}}}}}}}});
    nlohmann::json viewport = {{"name", "Viewport"}, {"components", {Rect({0, 0})}}, {"children", {content}}};
    nlohmann::json scroll = {{"name", "Scroll View"}, {"components", {Rect({0, 0})}}, {"children", {viewport}}};
    return {{"name", "propBar"}, {"components", {Rect({0, 0})}}, {"children", {scroll}}};
}

class ItemBar : public BrickFixture {
protected:
    void SetUp() override {
        OpenGame();
        PlayLevel(LevelJson({{0, 0}, {5, 5}}));
        StartPlay();
        // The bar has to hang under the playing canvas, because Shown looks it up by that full
        // path. PropUse is added once its children exist, then one frame runs before a test taps.
        engine::Node& bar = hw_.World().Instantiate(Bar(), &hw_.Get("DZK_Game/Playing/Canvas"));
        bar.AddComponent<PropUse>();
        hw_.Frames(1);
    }
    // A missing node also gives false, so a false result alone does not prove that the node
    // exists; the first test also expects true for propTips.
    bool Shown(const std::string& path) const {
        engine::Node* node = hw_.Get("DZK_Game/Playing/Canvas/propBar").Find("Scroll View/Viewport/Content/" + path);
        return node && node->ActiveSelf();
    }
    void Tap(const std::string& name) {
        // A failed assertion leaves only Tap, not the calling test, so later expectations still
        // run and may fail as well.
        ASSERT_TRUE(ui_.Tap("*/Content/group/" + name)) << name;
        hw_.Frames(1);
    }
};

TEST_F(ItemBar, AnIconPausesWithItsTipsAndASecondTapResumes) {
    EXPECT_FALSE(Shown("propTips"));
    Tap("道具-球分裂");
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Suspend);
    EXPECT_TRUE(Shown("propTips"));
    Tap("道具-球分裂");
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
    EXPECT_FALSE(Shown("propTips"));
}

TEST_F(ItemBar, TheAddBallButtonAddsABallAndResumes) {
    Tap("道具-新增一颗球");
    // Counted after the icon tap, while play is paused, so the difference of one belongs to the
    // use button alone.
    const size_t before = Balls().size();
    Tap("新增一颗球使用按钮");
    EXPECT_EQ(GameStateNotice::GetNowGameState(), EnumGameState::Running);
    EXPECT_EQ(Balls().size(), before + 1);
    EXPECT_FALSE(Shown("propTips"));
}

}  // namespace
