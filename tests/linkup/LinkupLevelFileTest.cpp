// The board file readers (packaged levels with CR LF rows, the resume file
// with LF rows) and the packaged levels themselves.

#include "tiles/LinkupLevelFile.h"
#include "tiles/linkup/LinkupScene.h"
#include "tools/linkupgen/LevelGenerator.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Linkup;

namespace {

// Three rows: titles, values, and the names of the tile columns. The values are the three star
// thresholds, the clock (90), the score and the level. Tests append their tile rows directly after
// it.
const std::string kHead = "评分等级,一星,二星,三星,关卡时间,关卡得分,关卡\r\n分数,100,300,500,90,0,3\r\nID,name,X,Y,Hierarchy\r\n";

// Binary, so CR LF survives for the checks on row ends. A file that cannot be opened gives an
// empty string, which is why callers test for that.
std::string ReadSource(const std::filesystem::path& relative) {
    std::ifstream in(kesh::test::HeadlessWorld::SourceDir() / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(LinkupLevelFile, ReadsThresholdsClockAndTilesAndDropsThePieceAfterTheLastRow) {
    // Rows count as complete only when the separator follows them, so the last one is dropped
    // without an error. The blank of kind 0 is kept, which makes three tiles.
    const ParseResult r = ParseBoardFile(kHead + "3,a,1,1,0\r\n3,b,2,1,1\r\n0,a_blank,6,8,0\r\n4,lost,5,5,0", '\r', false);
    ASSERT_TRUE(r.board) << r.error;
    EXPECT_EQ(r.board->score1, 100);
    EXPECT_EQ(r.board->score2, 300);
    EXPECT_EQ(r.board->score3, 500);
    EXPECT_EQ(r.board->seconds, 90);
    ASSERT_EQ(r.board->tiles.size(), 3u) << "the row without a separator is not read";
    EXPECT_EQ(r.board->tiles[1].layer, 1);
    EXPECT_EQ(r.board->tiles[2].kind, 0);
}

TEST(LinkupLevelFile, RefusesValuesThatWouldIndexOutsideTheBoard) {
    struct Case {
        const char* row;
        const char* what;
    };
    const Case cases[] = {
        {"11,a,1,1,0", "kind past the tile list"}, {"-1,a,1,1,0", "negative kind"},
        {"3,a,0,1,0", "column 0 (ring)"},         {"3,a,7,1,0", "column 7 (ring)"},
        {"3,a,1,0,0", "row 0 (ring)"},            {"3,a,1,9,0", "row 9 (ring)"},
        {"3,a,1,1,-1", "negative layer"},         {"3,a,1,1,99", "layer far above the board"},
        {"x,a,1,1,0", "kind not a number"},       {"3,a,1.5,1,0", "fractional column"},
        {"3,a,1,1", "missing layer"},             {"", "empty row"},
    };
    for (const Case& c : cases) {
        // The head is valid and the row is properly ended, so a refusal can only be due to the row
        // itself.
        const ParseResult r = ParseBoardFile(kHead + c.row + "\r\n", '\r', false);
        EXPECT_FALSE(r.board) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    EXPECT_FALSE(ParseBoardFile("", '\r', false).board);
    // The score row needs four numbers, three thresholds and the clock; this one stops after two.
    EXPECT_FALSE(ParseBoardFile("h\r\n分数,1,2\r\nID\r\n", '\r', false).board) << "short score row";
    EXPECT_FALSE(ParseBoardFile("h\r\n分数,1,2,3,-5\r\nID\r\n", '\r', false).board) << "negative clock";
    EXPECT_FALSE(ParseBoardFile(std::string("\x89PNG\r\n\x1a\n", 8), '\r', false).board);
}

TEST(LinkupLevelFile, ResumeFileRoundTripsWithBlankRowsForEveryEmptyCell) {
    BoardFile board;
    board.score1 = 100;
    board.score2 = 300;
    board.score3 = 500;
    board.seconds = 37;
    board.score = 160;
    board.level = 12;
    // Two tiles are stacked on (1,1), so three tiles cover only two cells.
    board.tiles = {{2, "tile_1_1_0", 1, 1, 0}, {2, "tile_1_1_1", 1, 1, 1}, {5, "tile_6_8_0", 6, 8, 0}};
    const std::string text = WriteResumeFile(board);
    // The inner find gives the end of the first row and the outer one the end of the second, so
    // exactly the first two rows are compared.
    EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
              "评分等级,一星,二星,三星,关卡时间,关卡得分,关卡\n分数,100,300,500,37,160,12\n");
    EXPECT_NE(text.find("\n0,a_blank,2,1,0\n"), std::string::npos);
    // A cell with tiles must get no blank row as well, or it would be read back with an extra
    // entry.
    EXPECT_EQ(text.find("a_blank,1,1,"), std::string::npos);

    const ParseResult back = ParseBoardFile(text, '\n', true);
    ASSERT_TRUE(back.board) << back.error;
    EXPECT_EQ(back.board->score, 160);
    EXPECT_EQ(back.board->level, 12);
    // The board has 6 x 8 = 48 cells and two are taken, so 46 blanks join the three tiles, 49 in
    // all.
    EXPECT_EQ(back.board->tiles.size(), 3u + (48u - 2u));
    EXPECT_FALSE(ParseBoardFile("h\n分数,100,300,500,37\nID\n", '\n', true).board) << "a resume file needs score and level";
}

// Every link-up level of the hall tables has its file, it reads, and a player
// taking the first linkable pair each time clears it without a shuffle.
TEST(LinkupPackagedLevels, EveryLevelOfTheTablesIsThereWellFormedAndClearable) {
    const std::vector<int> levels = LinkupLevels(ReadSource("assets/Common/CSV/Common_Level.csv"),
                                                 ReadSource("assets/Common/CSV/Common_RankLevel.csv"));
    ASSERT_EQ(levels.size(), 38u);
    // The growth check compares each level with the one before it, so it relies on the order in
    // which LinkupLevels lists them.
    int previousTiles = 0;
    for (int level : levels) {
        const std::string text = ReadSource("assets/" + LevelResourcePath(level) + ".csv");
        ASSERT_FALSE(text.empty()) << "level " << level;
        // Looks at the first row end only: the first LF has to come straight after the first CR.
        EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "CR LF rows, level " << level;
        const ParseResult r = ParseBoardFile(text, '\r', false);
        ASSERT_TRUE(r.board) << "level " << level << ": " << r.error;
        EXPECT_TRUE(SolveGreedy(*r.board)) << "level " << level;
        EXPECT_GT(r.board->score3, r.board->score2);
        EXPECT_GT(r.board->score2, r.board->score1);
        int tiles = 0;
        std::array<int, kMaxKind + 1> perKind{};
        for (const TileRow& t : r.board->tiles) {
            if (t.kind != 0) ++tiles;
            ++perKind[static_cast<size_t>(t.kind)];
        }
        // Tiles leave in pairs of one kind, so an odd count would strand one. Kind 0 is left out,
        // as blanks are not paired.
        for (int k = 1; k <= kMaxKind; ++k) EXPECT_EQ(perKind[static_cast<size_t>(k)] % 2, 0) << "level " << level;
        EXPECT_GE(tiles, previousTiles) << "levels grow, level " << level;
        previousTiles = tiles;
    }
}

// The end-to-end player's taps are the judge's own order for level 1.
TEST(LinkupPackagedLevels, TheEndToEndPlayerTapsThePairsTheJudgeFinds) {
    const ParseResult r = ParseBoardFile(ReadSource("assets/" + LevelResourcePath(1) + ".csv"), '\r', false);
    ASSERT_TRUE(r.board);
    // The solver's indices count tiles without the blanks, so the blanks must be dropped here too;
    // indexing the board's full list would name the wrong tiles.
    std::vector<const TileRow*> tiles;
    for (const TileRow& t : r.board->tiles) {
        if (t.kind != 0) tiles.push_back(&t);
    }
    const auto order = SolveGreedy(*r.board);
    ASSERT_TRUE(order);
    std::string expected;
    // The text must match the script character for character: two frames after a pair's first tap,
    // half a second after its second.
    for (auto [a, b] : *order) {
        expected += "tap */Maps/" + tiles[a]->name + "\nframes 2\ntap */Maps/" + tiles[b]->name + "\nseconds 0.5\n";
    }
    // A search rather than a comparison of the whole file, so the script may hold other steps
    // before and after the taps.
    EXPECT_NE(ReadSource("tests/e2e/linkup/clear_level.txt").find(expected), std::string::npos)
        << "run kesh-linkupgen --assets assets --script 1 again";
}

// Every clip the scene plays is one the sound generator makes.
TEST(LinkupContent, EverySceneClipIsGenerated) {
    // The clips are looked up in the build directory, not among the sources, so the sound
    // generator must have run before this test.
    for (const std::string& clip : Linkup::ClipPaths()) {
        EXPECT_TRUE(std::filesystem::exists(kesh::test::HeadlessWorld::BuildDir() / "assets" / (clip + ".wav"))) << clip;
    }
}
