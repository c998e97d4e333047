// Screenshots of the brick-breaker at 750 x 1334: the loader, the start
// panel over the field, play, and the star rating after a win.

#include "tests/brick/BrickFixture.h"
#include "tests/screens/ScreenShots.h"

#include "brick/GameStateNotice.h"
#include "platform/anim/AnimComponents.h"

using brick_test::BrickFixture;
using brick_test::LevelJson;
using kesh::test::ExpectedColour;

namespace {

constexpr uint32_t kTopBar = 0x1f2154;  // the strip behind the level label
constexpr uint32_t kPanel = 0xfff4e0;   // the cream of the panels

class BrickScreens : public BrickFixture {
protected:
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
    for (int y = 2; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            if ((x + y) % 5 != 0) cells.push_back({x, y, y == 6 && x % 4 == 1 ? 3 : 0, 10});
    PlayLevel(LevelJson(cells));
    StartPlay();
    hw_.Seconds(0.8f);
    shots_.Take(hw_.World(), "brick_play", {{kTopBar}});
    PlayLevel(LevelJson({{5, 17}, {6, 17}}));
    StartPlay();
    hw_.Seconds(2.6f);
    ASSERT_EQ(Quon::DZK::GameStateNotice::GetNowGameState(), Quon::DZK::EnumGameState::StarShow);
    shots_.Take(hw_.World(), "brick_stars", {{kPanel}});
}

}  // namespace
