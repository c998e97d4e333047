// Screenshots of the link-up game at 750 x 1334: the board mid-link, the
// settlement, the win panel and the lose panel.

#include "tests/linkup/LinkupFixture.h"
#include "tests/screens/ScreenShots.h"

#include "platform/anim/AnimComponents.h"
#include "tiles/linkup/CountdownTimer.h"
#include "tiles/linkup/DrawLine.h"
#include "tiles/linkup/JudgeManager.h"

#include <fstream>
#include <sstream>

using kesh::test::ExpectedColour;

namespace {
constexpr uint32_t kPanel = 0xfff4e0;  // the cream of the panels
}  // namespace

namespace {

class LinkupScreens : public linkup_test::LinkupFixture {
protected:
    LinkupScreens() { engine::anim::RegisterComponents(); }

    // Starts the scene on a level shipped with the game. The CSV is read from the source tree in
    // binary mode, so its line ends arrive unchanged, and is written through the fixture before
    // the scene starts and loads it.
    void StartOnPackaged(int level) {
        std::ifstream in(kesh::test::HeadlessWorld::SourceDir() / "assets" /
                             (Linkup::LevelResourcePath(level) + ".csv"),
                         std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        WriteLevelText(text.str());
        StartScene();
    }
    void Shot(const std::string& name, const std::vector<ExpectedColour>& expected = {}) {
        shots_.Take(hw_.World(), name, expected);
    }

    kesh::test::ScreenShots shots_;
};

}  // namespace

TEST_F(LinkupScreens, BoardMidLinkSettlementAndWin) {
    StartOnPackaged(35);
    hw_.Seconds(0.5f);
    Shot("linkup_board");
    // A link with a turn, caught while its line shows.
    StartOn(linkup_test::Board({"1.2...", "3433.2", "......", "......", "......", "......", "......", "......"}));
    // Cells count from 1, column first. (3, 1) and (6, 2) are the two 2s: the line runs right
    // along the empty end of row 1 and turns down once at column 6.
    ASSERT_TRUE(TapCell(3, 1));
    ASSERT_TRUE(TapCell(6, 2));
    hw_.Frames(2);
    Shot("linkup_link_line");
    hw_.Seconds(0.5f);
    // The board has a single 1, so this tile stays selected with nothing to link to.
    ASSERT_TRUE(TapCell(1, 1));
    Shot("linkup_selected");

    Scripts::JudgeManager::DeleteFile();  // a fresh board, not the one just played
    StartOn(linkup_test::Board({"11....", "......", "......", "......", "......", "......", "......", "......"}));
    // Score and time are static and are set after the scene has started, so that the start cannot
    // overwrite them and the settlement shows fixed values.
    DrawLine::score = 140;
    CountdownTimer::second = 13.35f;
    // Links the only pair, which empties the board and wins. The settlement is up two seconds
    // later, and the win panel after three more.
    Link(1, 1, 2, 1);
    hw_.Seconds(2.0f);
    Shot("linkup_settlement", {{kPanel}});
    hw_.Seconds(3.0f);
    Shot("linkup_win", {{kPanel}});
}

TEST_F(LinkupScreens, LosePanel) {
    StartOnPackaged(1);
    // Running the clock out directly loses the game within a few frames.
    CountdownTimer::second = 0.0f;
    hw_.Frames(4);
    Answer("/app/game/get_revice_number", R"({"code":1,"msg":"","data":{"number":50}})");
    hw_.Seconds(1.0f);
    Shot("linkup_lose", {{kPanel}});
}

TEST_F(LinkupScreens, PausePanelAndPropPurchase) {
    StartOnPackaged(12);
    ASSERT_TRUE(ui_.Tap("Canvas/top/PauseButton"));
    hw_.Seconds(0.6f);
    Shot("linkup_pause", {{kPanel}});
    // The pause panel is closed before the prop bar behind it is tapped.
    ASSERT_TRUE(ui_.Tap("Canvas/PausePanel/BG/ReturnButton"));
    hw_.Seconds(0.6f);
    ASSERT_TRUE(ui_.Tap("Canvas/PropBar/tipsProp"));
    hw_.Seconds(0.6f);
    Shot("linkup_buy_prop", {{kPanel}});
}
