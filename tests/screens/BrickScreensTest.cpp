// Screenshots of the brick-breaker at 750 x 1334: the loader, the start
// panel over the field, play, the star rating after a win, the item panel
// with its tips, a tutorial page and the pause, fail and win menus.

#include "tests/brick/BrickFixture.h"
#include "tests/screens/ScreenShots.h"

#include "brick/Ball.h"
#include "brick/GameStateNotice.h"
#include "brick/Playing.h"
#include "platform/physics/Contact2D.h"
#include "platform/anim/AnimComponents.h"

using brick_test::BrickFixture;
using brick_test::LevelJson;
using kesh::test::ExpectedColour;

namespace {

constexpr uint32_t kTopBar = 0x1f2154;  // the strip behind the level label
constexpr uint32_t kPanel = 0xfff4e0;   // the cream of the panels
constexpr uint32_t kInk = 0x5a3a1a;     // the brown of the panels' texts

class BrickScreens : public BrickFixture {
protected:
    // The animation components are registered here, before a test body loads a scene, so scenes
    // built later can use them.
    BrickScreens() { engine::anim::RegisterComponents(); }
    kesh::test::ScreenShots shots_;
};

TEST_F(BrickScreens, LoaderStartPanelPlayAndStars) {
    hw_.World().LoadScene("DZK_Game");
    hw_.Frames(2);
    shots_.Take(hw_.World(), "brick_loader", {{0xffd23f}});  // the title's yellow
    hw_.Seconds(0.3f);
    shots_.Take(hw_.World(), "brick_start_panel", {{kPanel}, {kTopBar}});
    std::vector<brick_test::Cell> cells;
    // Rows 2 to 9 are filled except where x + y divides by 5, which leaves diagonal gaps. In row 6
    // the third number is 3 where x is 1 or 5. x = 9 matches that condition too, but 9 + 6 = 15
    // drops the cell, so just two cells carry the 3.
    for (int y = 2; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            if ((x + y) % 5 != 0) cells.push_back({x, y, y == 6 && x % 4 == 1 ? 3 : 0, 10});
    PlayLevel(LevelJson(cells));
    StartPlay();
    hw_.Seconds(0.8f);
    shots_.Take(hw_.World(), "brick_play", {{kTopBar}});
    // This level has two cells, so it is over early enough for the stars to be up 2.6 seconds
    // after the start.
    PlayLevel(LevelJson({{5, 17}, {6, 17}}));
    StartPlay();
    hw_.Seconds(2.6f);
    // The cream is asked of other panels too and cannot prove which one is up, so the state is
    // checked before the shot.
    ASSERT_EQ(Quon::DZK::GameStateNotice::GetNowGameState(), Quon::DZK::EnumGameState::StarShow);
    shots_.Take(hw_.World(), "brick_stars", {{kPanel}});
}

TEST_F(BrickScreens, ItemPanelTutorialPauseFailAndWinMenus) {
    OpenGame();
    hw_.Frames(2);
    ASSERT_TRUE(ui_.Tap("*/购买道具/BG/道具Box/撞击道具"));
    ASSERT_TRUE(ui_.Tap("*/购买道具/BG/道具Box/撞击道具/问号1"));
    hw_.Frames(2);
    shots_.Take(hw_.World(), "brick_item_panel", {{kInk}});
    ASSERT_TRUE(ui_.Tap("*/购买道具/tips/遮罩_close"));
    ASSERT_TRUE(ui_.Tap("*/购买道具/BG/道具Box/撞击道具"));
    ASSERT_TRUE(ui_.Tap("*/购买道具/BG/startBtn_jinruyouxi"));
    hw_.Frames(2);
    shots_.Take(hw_.World(), "brick_guide", {{kInk}});
    ASSERT_TRUE(ui_.Tap("*/Canvas/Guide/遮罩"));
    hw_.Frames(2);
    ASSERT_TRUE(ui_.Tap("*/toplevel/暂停按钮"));
    hw_.Frames(2);
    shots_.Take(hw_.World(), "brick_pause", {{kPanel}});
    ASSERT_TRUE(ui_.Tap("*/暂停菜单/BG/暂停_Button_Reset"));
    hw_.Frames(2);
    shots_.Take(hw_.World(), "brick_restart_prompt", {{kPanel}});
    ASSERT_TRUE(ui_.Tap("*/重新开始菜单/BG/重新开始菜单Button_Close"));
    ASSERT_TRUE(ui_.Tap("*/暂停菜单/BG/暂停_Button_Exit"));
    hw_.Frames(2);
    shots_.Take(hw_.World(), "brick_home_prompt", {{kPanel}});
    ASSERT_TRUE(ui_.Tap("*/回到首页提示/BG/回到首页Button_cancel"));
    ASSERT_TRUE(ui_.Tap("*/暂停菜单/BG/暂停_Button_Close"));
    hw_.Frames(2);
    // The ball's trigger handler is called directly with a contact that has just the name filled
    // in, so the test need not play on until a ball drops.
    engine::physics::Contact2D contact;
    contact.name = "Wall-Bottom";
    OnlyBall().OnTriggerEnter2D(contact);
    hw_.Frames(3);
    // The number comes as a string in this reply, while the link-up tests answer the same path
    // with a plain number.
    Answer("/app/game/get_revice_number", R"({"code":1,"msg":"","data":{"number":"50"}})");
    shots_.Take(hw_.World(), "brick_fail", {{kPanel}});
    Quon::DZK::GameStateNotice::SetGameState(Quon::DZK::EnumGameState::Running);
    // PassLevel is set before the state turns to End, so whatever reacts to End already finds a
    // passed level. Going back to Running first leaves the state that the lost ball led to.
    Quon::DZK::Playing::PassLevel = true;
    Quon::DZK::GameStateNotice::SetGameState(Quon::DZK::EnumGameState::End);
    hw_.Frames(3);
    shots_.Take(hw_.World(), "brick_win", {{kPanel}});
}

}  // namespace
