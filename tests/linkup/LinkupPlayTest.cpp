// The link-up scene as a player meets it: the board from its file, taps and
// links, combo and score, the line, the clock, the win and its settlement.

#include "tests/linkup/LinkupFixture.h"

#include "foundation/Hall_DataMgr.h"
#include "platform/anim/LineRenderer.h"
#include "platform/services/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tiles/linkup/CountdownTimer.h"
#include "tiles/linkup/DrawLine.h"
#include "tiles/linkup/Fruit.h"
#include "tiles/linkup/JudgeLink.h"
#include "tiles/linkup/JudgeManager.h"
#include "tiles/linkup/MapManager.h"
#include "tiles/shell/GameManager.h"
#include "tiles/shell/StarScoreAnimEvents.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace linkup_test;
using Scripts::GameManager;

namespace {

// A digit is a tile kind and a dot an empty cell. Cells count from 1 with the column first, so
// TapCell(4, 1) hits the first 2 of the first string. Seven pairs give 14 tiles, and the two tiles
// of a pair lie next to each other, so each pair can be linked from the start.
const std::vector<std::string> kPairs = {"11.22.", "33.44.", "55.66.", "77....", "......", "......", "......", "......"};

}  // namespace

class LinkupPlay : public LinkupFixture {};

TEST_F(LinkupPlay, LaysOutTheFileAndLinksAPairWhichScoresAndWritesTheResumeFile) {
    StartOn(Board(kPairs));
    EXPECT_EQ(hw_.Log().Count(engine::LogLevel::Error), 0u) << "every node the components look up is there";
    EXPECT_EQ(TileCount(), 14);
    EXPECT_EQ(TextAt("Canvas/top/txtLevel"), "1-3");
    // Clock text drops the fraction: anything from 89 up to just under 90 seconds reads 01:29.
    EXPECT_EQ(TextAt("Canvas/top/clock/txtTimer"), "01:29");
    EXPECT_EQ(Scripts::JudgeManager::Instance()->score3, 500);
    // Tile nodes are named by column, row and layer, so this is the tile at x 2, y 1 on the bottom
    // layer.
    EXPECT_EQ(hw_.Get("Canvas/Maps/tile_2_1_0").LocalPosition(), (engine::Vec3{-160, 370, 0}));

    ASSERT_TRUE(TapCell(1, 1));
    EXPECT_TRUE(hw_.World().FindComponent<JudgeLink>()->Selected());
    ASSERT_TRUE(TapCell(2, 1));
    auto* line = DrawLine::Instance();
    EXPECT_NE(line->Line(0)->GetPosition(0), line->Line(0)->GetPosition(1)) << "a straight link draws the first leg";
    EXPECT_EQ(line->Line(1)->GetPosition(1), (engine::Vec3{0, 0, 0})) << "and only that one";
    // The matched tiles leave the board a moment after the second tap, so the count and score are
    // read after a short wait.
    hw_.Seconds(0.25f);
    EXPECT_EQ(TileCount(), 12);
    EXPECT_EQ(TextAt("Canvas/top/scoreText"), "20");
    EXPECT_TRUE(MapManager::TestMap.IsEmpty(1, 1));
    EXPECT_TRUE(std::filesystem::exists(ResumeFile()));
    // The flag and the resume file go together: a file found without its flag is not resumed.
    EXPECT_EQ(engine::Prefs::GetInt(MapManager::FlagKey()), 1);
}

// Both kinds have a partner on this board, so the selections end because of the taps themselves
// and not because nothing could match.
TEST_F(LinkupPlay, TapsThatDoNotMakeAPairEndTheSelection) {
    StartOn(Board({"12....", "......", "1.2...", "......", "......", "......", "......", "......"}));
    auto* judge = hw_.World().FindComponent<JudgeLink>();
    ASSERT_TRUE(TapCell(1, 1));
    ASSERT_TRUE(TapCell(2, 1));  // another kind: deselects, selects nothing
    EXPECT_FALSE(judge->Selected());
    ASSERT_TRUE(TapCell(1, 1));
    ASSERT_TRUE(TapCell(1, 1));  // the same tile twice
    EXPECT_FALSE(judge->Selected());
    hw_.Seconds(0.3f);
    EXPECT_EQ(TileCount(), 4);
}

// Each link inside the window pays 20 more than the one before: 20 + 40 + 60 = 120 after three.
// Once the window has run out the next link starts again at x1 and pays 20, which makes 140.
TEST_F(LinkupPlay, CombosScoreInStepsOfTwentyAndTheWindowShrinks) {
    StartOn(Board(kPairs));
    auto* line = DrawLine::Instance();
    Link(1, 1, 2, 1);
    hw_.Seconds(1.2f);
    Link(4, 1, 5, 1);
    // The second and the third link both leave 1.9, so the window does not shrink on every link.
    EXPECT_FLOAT_EQ(line->ComboTime(), 1.9f);
    hw_.Seconds(1.2f);
    Link(1, 2, 2, 2);
    EXPECT_FLOAT_EQ(line->ComboTime(), 1.9f);
    EXPECT_EQ(DrawLine::score, 120);
    EXPECT_EQ(TextAt("Canvas/top/ComboTimesObj/ComboText"), "x3");
    // Longer than the 1.9 s window, while the 1.2 s waits above stay inside it.
    hw_.Seconds(2.1f);
    EXPECT_FALSE(Shown("Canvas/top/ComboTimesObj")) << "the window ran out";
    Link(4, 2, 5, 2);
    EXPECT_EQ(DrawLine::score, 140);
    EXPECT_EQ(TextAt("Canvas/top/ComboTimesObj/ComboText"), "x1");
}

TEST_F(LinkupPlay, TheWindowStopsShrinkingAtHalfASecond) {
    StartOn(Board(kPairs));
    auto* line = DrawLine::Instance();
    // The combo counter is driven directly, without tiles. The values fit one step of 0.1 for
    // every two calls from 2.0: call 29 stands at 0.6 and call 30 reaches 0.5, after which further
    // calls change nothing.
    for (int n = 1; n <= 29; ++n) line->ShowComboTimes();
    EXPECT_GT(line->ComboTime(), 0.5f);
    line->ShowComboTimes();
    EXPECT_FLOAT_EQ(line->ComboTime(), 0.5f);
    line->ShowComboTimes();
    line->ShowComboTimes();
    EXPECT_FLOAT_EQ(line->ComboTime(), 0.5f);
}

TEST_F(LinkupPlay, AVerticalMiddleLegIsDrawnThreeNearerTheCentre) {
    StartOn(Board(kPairs));
    auto* line = DrawLine::Instance();
    engine::Node& maps = hw_.Get("Canvas/Maps");
    // These are world x values. At -4.5 and 4.5 the leg moves three units inwards to -1.5 and 1.5;
    // at -1.0 it stays put, since a move of three would carry it across the centre to 2.0.
    for (auto [x, drawn] : {std::pair{-4.5f, -1.5f}, {4.5f, 1.5f}, {-1.0f, -1.0f}}) {
        // DrawLinkLine takes points local to the Maps node while the line reports world positions,
        // so the input is converted first. Both ends share one x, which makes the middle leg
        // vertical.
        const engine::Vec2 a = maps.InverseTransformPoint({x, 100});
        const engine::Vec2 b = maps.InverseTransformPoint({x, -100});
        line->DrawLinkLine(nullptr, nullptr, 2, {a.x, a.y, 89}, {b.x, b.y, 89});
        EXPECT_NEAR(line->Line(1)->GetPosition(0).x, drawn, 1e-3) << x;
        EXPECT_NEAR(line->Line(1)->GetPosition(1).x, drawn, 1e-3) << x;
    }
}

TEST_F(LinkupPlay, TheClockShowsMinutesAndSecondsRedUnderTenAndEndsTheLevelAtZero) {
    StartOn(Board(kPairs));
    auto& clock = TextNode("Canvas/top/clock/txtTimer");
    CountdownTimer::second = 75.4f;
    // One frame takes a little off 75.4, which still leaves 75 whole seconds: one minute and 15.
    hw_.Frames(1);
    EXPECT_EQ(clock.GetText(), "01:15");
    EXPECT_EQ(clock.GetColor(), (engine::Color{1, 1, 1, 1}));
    CountdownTimer::second = 9.2f;
    hw_.Frames(1);
    EXPECT_EQ(clock.GetText(), "00:09");
    EXPECT_EQ(clock.GetColor(), (engine::Color{1, 0, 0, 1}));

    Link(1, 1, 2, 1);  // a resume file to delete
    CountdownTimer::second = 0.01f;
    hw_.Frames(3);
    EXPECT_EQ(clock.GetText(), "00:00");
    EXPECT_TRUE(GameManager::IsOver);
    // The pair linked above had scored, yet a lost level reports zero score and zero stars.
    EXPECT_EQ(LastBody("/app/game/end"), "game_id=6&level_id=3&status=0&score=0&stars=0");
    // The price on the revive button comes from this reply, so the panel is checked after it.
    Answer("/app/game/get_revice_number", R"({"code":1,"msg":"","data":{"number":50}})");
    EXPECT_TRUE(Shown("Canvas/LosePanel/failMenu"));
    EXPECT_EQ(TextAt("Canvas/LosePanel/failMenu/txtMsg"), "消耗钻石\n即刻满血复活");
    EXPECT_EQ(TextAt("Canvas/LosePanel/failMenu/BuyTimeButton/txtPrice"), "50");
    EXPECT_FALSE(std::filesystem::exists(ResumeFile()));
    EXPECT_EQ(engine::Prefs::GetInt(MapManager::FlagKey()), 0);
    hw_.Seconds(1.0f);
    EXPECT_EQ(clock.GetText(), "00:00") << "the clock stays stopped";
}

TEST_F(LinkupPlay, TheLastPairWinsAndTheSettlementCountsTimeIntoTheScore) {
    StartOn(Board({"11....", "......", "......", "......", "......", "......", "......", "......"}));
    // The last link adds 20 to make 160. The total of 400 leaves 240 for the clock, which fits 20
    // points for each of the 12 whole seconds left. With thresholds of 100, 300 and 500 that earns
    // two stars.
    DrawLine::score = 140;
    CountdownTimer::second = 13.35f;  // about 12.9 s left once the pair is gone
    Link(1, 1, 2, 1);
    EXPECT_TRUE(GameManager::IsOver);
    EXPECT_TRUE(GameManager::IsSucccess);
    EXPECT_EQ(Scripts::JudgeManager::Instance()->allScore, 400);
    EXPECT_EQ(LastBody("/app/game/end"), "game_id=6&level_id=3&status=1&score=400&stars=2");
    EXPECT_TRUE(Shown("Canvas/SettlementPanel/BG"));
    hw_.Seconds(1.1f);
    EXPECT_EQ(TextAt("Canvas/SettlementPanel/BG/txtTime"), "00:00");
    auto& star1 = *hw_.Get("Canvas/SettlementPanel/BG/slider/star1").GetComponent<engine::ui::RectTransform>();
    auto& star2 = *hw_.Get("Canvas/SettlementPanel/BG/slider/star2").GetComponent<engine::ui::RectTransform>();
    // The markers lie along a bar from -275 to 275, placed by their share of the three-star score:
    // 100 of 500 gives -275 + 110 = -165, and 300 of 500 gives -275 + 330 = 55.
    EXPECT_FLOAT_EQ(star1.AnchoredPosition().x, -165.0f);
    EXPECT_FLOAT_EQ(star2.AnchoredPosition().x, 55.0f);
    hw_.Seconds(2.0f);
    auto* bar = hw_.Get("Canvas/SettlementPanel/BG/slider").GetComponent<engine::ui::Slider>();
    // 400 of the 500 needed for three stars fills the bar to 0.8.
    EXPECT_NEAR(bar->Value(), 0.8f, 0.05f);
    hw_.Seconds(0.5f);
    EXPECT_FALSE(Shown("Canvas/SettlementPanel"));
    EXPECT_TRUE(Shown("Canvas/SuccessOverPanel/endMenu/winMenu"));
    EXPECT_EQ(TextAt("Canvas/top/scoreText"), "400");
    hw_.Seconds(2.0f);
    auto* stars = hw_.World().FindComponent<StarScoreAnimEvents>();
    EXPECT_EQ(stars->Shown(), 2);
    // The star animation is held still once the two earned stars are out.
    EXPECT_EQ(stars->Speed(), 0.0f);
    EXPECT_FALSE(std::filesystem::exists(ResumeFile()));
}

TEST_F(LinkupPlay, TheClockEndingDuringTheLastRemovalLosesAndNoWinFollows) {
    StartOn(Board({"11....", "......", "......", "......", "......", "......", "......", "......"}));
    // Link lets more than a tenth of a second pass, so time runs out after the match is made but
    // before the tiles are gone.
    CountdownTimer::second = 0.1f;
    Link(1, 1, 2, 1);
    hw_.Frames(3);
    EXPECT_FALSE(GameManager::IsSucccess);
    // One report in all: the removal that finishes after the loss must not send a second one for a
    // win.
    EXPECT_EQ(Sent("/app/game/end"), 1);
    EXPECT_EQ(LastBody("/app/game/end"), "game_id=6&level_id=3&status=0&score=0&stars=0");
    EXPECT_FALSE(Shown("Canvas/SettlementPanel"));
}

TEST_F(LinkupPlay, TapsAreIgnoredWhilePausedOrOver) {
    StartOn(Board(kPairs));
    auto* judge = hw_.World().FindComponent<JudgeLink>();
    auto* map = hw_.World().FindComponent<MapManager>();
    GameManager::IsPause = true;
    // Tap is called on the judge directly, so its own check of the flags is tested and not
    // whatever the panels block. Pause and game over are set one at a time to show that either is
    // enough.
    judge->Tap(*map->Tiles()[0]);
    EXPECT_FALSE(judge->Selected());
    GameManager::IsPause = false;
    GameManager::IsOver = true;
    judge->Tap(*map->Tiles()[0]);
    EXPECT_FALSE(judge->Selected());
}

TEST_F(LinkupPlay, ACoveredTileCannotBeTaken) {
    Linkup::BoardFile board = Board({"1.....", "......", "......", "......", "......", "......", "......", "......"});
    // The fields are kind, name, column, row and layer. This 2 lies on the 1 from the text rows,
    // and each kind has its partner in an open cell, so the board can be cleared if the upper tile
    // goes first.
    board.tiles.push_back({2, "", 1, 1, 1});
    board.tiles.push_back({2, "", 4, 4, 0});
    board.tiles.push_back({1, "", 6, 6, 0});
    StartOn(board);
    auto* judge = hw_.World().FindComponent<JudgeLink>();
    auto* map = hw_.World().FindComponent<MapManager>();
    judge->Tap(*map->Tiles()[0]);
    EXPECT_FALSE(judge->Selected()) << "the 1 under the 2";
    EXPECT_FALSE(MapManager::TestMap.IsEmpty(1, 1));
    Link(1, 1, 4, 4);  // the 2 on top goes first
    EXPECT_FALSE(MapManager::TestMap.IsEmpty(1, 1)) << "the cell stays taken while a tile lies on it";
    Link(1, 1, 6, 6);
    EXPECT_TRUE(GameManager::IsSucccess);
}

TEST_F(LinkupPlay, ABoardWhereNoKindHasTwoTilesIsLeftAloneAfterItsShuffles) {
    // Two different kinds with one tile each: no arrangement can make a pair, so the start has to
    // give up and keep both tiles.
    StartOn(Board({"1.....", "......", "......", "......", "......", "......", "......", ".....2"}));
    EXPECT_EQ(TileCount(), 2);
    EXPECT_TRUE(hw_.Log().Contains("no kind has two tiles left"));
}

TEST_F(LinkupPlay, ADeadBoardGetsAMatchingPairSideBySideAsALastResort) {
    Linkup::BoardFile board = Board({});
    // Each kind has two tiles, but one of each is buried: the 2 covers a 1 at (2, 2) and the 1
    // covers a 2 at (5, 5). The two tiles on top differ, so nothing can be linked.
    board.tiles = {{1, "", 2, 2, 0}, {2, "", 2, 2, 1}, {2, "", 5, 5, 0}, {1, "", 5, 5, 1}};
    StartOn(board);
    auto* judge = Scripts::JudgeManager::Instance();
    auto* map = hw_.World().FindComponent<MapManager>();
    // Put the dead layout back (the start's shuffle may have solved it).
    const auto tiles = map->Tiles();
    // The grid is rebuilt together with the tiles, or cells used by the shuffle would stay marked
    // as taken. Index i must mean the same tile in both lists, because the kinds are not written
    // back.
    MapManager::TestMap = Linkup::OccupancyGrid::Empty();
    for (size_t i = 0; i < tiles.size(); ++i) {
        tiles[i]->X = board.tiles[i].x;
        tiles[i]->Y = board.tiles[i].y;
        tiles[i]->H = board.tiles[i].layer;
        MapManager::TestMap.Set(tiles[i]->X, tiles[i]->Y, 1);
    }
    // Confirms that the layout really is dead before the last resort is tried; otherwise the final
    // check could pass without it.
    ASSERT_FALSE(Linkup::FindLinkablePair(MapManager::TestMap, Scripts::JudgeManager::Spots(tiles)));
    ASSERT_TRUE(judge->PlaceSideBySide());
    EXPECT_TRUE(Linkup::FindLinkablePair(MapManager::TestMap, Scripts::JudgeManager::Spots(map->Tiles())));
}
