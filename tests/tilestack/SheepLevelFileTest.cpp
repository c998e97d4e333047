// The tile-stack level file, the search and the packaged levels.

#include "tests/support/HeadlessWorld.h"
#include "tiles/SheepLevelFile.h"
#include "tiles/SheepSolver.h"
#include "tiles/sheep/SheepScene.h"
#include "tools/sheepgen/SheepLevelGenerator.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Sheep;

namespace {

// A file that cannot be opened reads as an empty text, so the failure shows up in the caller's own
// checks.
std::string ReadSource(const std::filesystem::path& relative) {
    std::ifstream in(kesh::test::HeadlessWorld::SourceDir() / relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A title line, the score row with three scores and three kind counts, and the title line of the
// cards.
const std::string kHead = "ID,score1\n分数,120,180,240,3,4,5\nID,name,X,Y,H,position\n";

}  // namespace

TEST(SheepLevelFile, ReadsScoresOptionsAndCardsAsWritten) {
    // Four rows, of which three become cards: the one with id 0 is skipped. The blank line and the
    // mixed line ends must not disturb the rest, so the row with id 3 is cards[2].
    const std::string text = kHead + "1,a,2,3,4,\"-44,96.5,0\"\n0,skipped,1,1,0,\"0,0,0\"\r\n2,b,1,1,0,\"0,0,0\"\r\n\n3,c,5,6,1,\"88,-48,2\"\n";
    const ParseResult r = ParseLevelFile(text);
    ASSERT_TRUE(r.level) << r.error;
    EXPECT_EQ(r.level->score1, 120);
    EXPECT_EQ(r.level->score3, 240);
    EXPECT_EQ(r.level->typeArr, (std::array<int, 3>{3, 4, 5}));
    ASSERT_EQ(r.level->cards.size(), 3u);
    EXPECT_EQ(r.level->cards[0].x, 2);
    EXPECT_EQ(r.level->cards[0].layer, 4);
    EXPECT_FLOAT_EQ(r.level->cards[0].px, -44.0f);
    EXPECT_FLOAT_EQ(r.level->cards[0].py, 96.5f);
    EXPECT_FLOAT_EQ(r.level->cards[2].pz, 2.0f);

    // What was read is written and read again, so the writer and the parser have to agree on the
    // format.
    const ParseResult again = ParseLevelFile(WriteLevelFile(*r.level));
    ASSERT_TRUE(again.level) << again.error;
    EXPECT_EQ(again.level->cards.size(), 3u);
    EXPECT_FLOAT_EQ(again.level->cards[2].py, -48.0f);
}

TEST(SheepLevelFile, TheLastRowIsReadWithOrWithoutItsLineFeed) {
    // Three cards, the smallest number in these tests that can be dealt, with the last row left
    // open so each ending can be added.
    const std::string rows = kHead + "1,a,1,1,0,\"0,0,0\"\n1,a,1,1,0,\"0,0,0\"\n1,a,1,1,0,\"0,0,0\"";
    for (const std::string& text : {rows, rows + "\n", rows + "\r\n"}) {
        const ParseResult r = ParseLevelFile(text);
        ASSERT_TRUE(r.level) << r.error;
        EXPECT_EQ(r.level->cards.size(), 3u);
    }
}

TEST(SheepLevelFile, RefusesWhatCannotBeDealt) {
    const std::string card = "1,a,1,1,0,\"0,0,0\"\n";
    const std::string two = card + card;
    // Each text from the score row case on has three card rows, so it cannot be refused for their
    // number and the one broken value has to be found.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"no cards", kHead},
        {"two cards", kHead + two},
        {"short score row", "h\n分数,1,2,3\nh\n" + two + card},
        {"kinds above the templates", "h\n分数,1,2,3,3,3,17\nh\n" + two + card},
        {"negative score", "h\n分数,-1,2,3,3,3,3\nh\n" + two + card},
        {"layer too high", kHead + two + "1,a,1,1,100,\"0,0,0\"\n"},
        {"grid out of range", kHead + two + "1,a,100,1,0,\"0,0,0\"\n"},
        {"x off the board", kHead + two + "1,a,1,1,0,\"331,0,0\"\n"},
        {"y under the board", kHead + two + "1,a,1,1,0,\"0,-300,0\"\n"},
        {"not finite", kHead + two + "1,a,1,1,0,\"nan,0,0\"\n"},
        {"short card row", kHead + two + "1,a,1,1,0\n"},
        {"bad id", kHead + two + "one,a,1,1,0,\"0,0,0\"\n"},
    };
    for (const auto& [what, text] : cases) {
        const ParseResult r = ParseLevelFile(text);
        EXPECT_FALSE(r.level) << what;
        // A refusal must also say why, as other tests print this text when a level fails to parse.
        EXPECT_FALSE(r.error.empty()) << what;
    }
}

TEST(SheepSolver, CoveringFollowsLayersAndOverlap) {
    // Cards 1 and 2 overlap but share layer 1, so neither covers the other; a cover must be on a
    // higher layer.
    const std::vector<CardRow> cards = {
        {0, 0, 0, 0, 0, 0}, {0, 0, 1, 44, 48, 0}, {0, 0, 1, 88, 0, 0}, {0, 0, 0, 84, 87, 0}, {0, 0, 2, 0, 0, 0}};
    const auto cover = Coverers(cards);
    EXPECT_EQ(cover[0], (std::vector<int>{1, 4})) << "half a card off overlaps; a full card off does not";
    // Card 2 is 87 away in y but only 4 in x, so it still overlaps card 3. Card 4 is also 87 away
    // in y, but 84 in x is too far, although it is on the highest layer.
    EXPECT_EQ(cover[3], (std::vector<int>{1, 2})) << "just inside both boxes";
    EXPECT_EQ(cover[1], (std::vector<int>{4}));
    EXPECT_TRUE(cover[4].empty());
}

TEST(SheepSolver, FindsAnOrderOrSaysThereIsNone) {
    std::vector<CardRow> cards;
    // The same grid as Spread: nothing is covered, so any card may be taken first and an order
    // must exist.
    for (int i = 0; i < 9; ++i) cards.push_back({0, 0, 0, -264.0f + 88.0f * static_cast<float>(i % 7), 300.0f - 96.0f * static_cast<float>(i / 7), 0});
    const std::vector<int> easy = {1, 1, 1, 2, 2, 2, 3, 3, 3};
    const auto order = Solve(cards, easy);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->size(), 9u);

    // One pile: the order is forced, and its top seven cards are all different.
    std::vector<CardRow> tower;
    std::vector<int> deck;
    for (int i = 0; i < 21; ++i) {
        // Layers fall as i grows, so card 0 is on top and the cards can only be taken in index
        // order.
        tower.push_back({0, 0, 20 - i, 0, 0, 0});
        // Kinds repeat 1 to 7, three of each in 21 cards. The deal itself is complete, but the
        // first seven cards fill the bar without a triple.
        deck.push_back(1 + i % 7);
    }
    EXPECT_FALSE(Solve(tower, deck));
}

TEST(SheepLevels, EveryTileStackLevelOfTheHallIsPackagedAndClearable) {
    const std::vector<int> levels = SheepLevels(ReadSource("assets/Common/CSV/Common_Level.csv"),
                                                ReadSource("assets/Common/CSV/Common_RankLevel.csv"));
    ASSERT_FALSE(levels.empty());
    // Starting from 0 lets the first level pass; after that each level is measured against the one
    // before it.
    size_t previousCards = 0;
    int previousKinds = 0;
    for (int level : levels) {
        SCOPED_TRACE(level);
        const std::string text = ReadSource(fmt::format("assets/Sheep/Data/Level{}.csv", level));
        // Checked on the raw text, because the parser accepts both kinds of line end.
        EXPECT_EQ(text.find('\r'), std::string::npos) << "LF rows";
        const ParseResult r = ParseLevelFile(text);
        ASSERT_TRUE(r.level) << r.error;
        EXPECT_TRUE(Clearable(*r.level, 77u, 2));
        EXPECT_GE(r.level->cards.size(), previousCards) << "levels never shrink";
        EXPECT_GE(r.level->typeArr[0], previousKinds);
        EXPECT_LE(r.level->score1, r.level->score2);
        EXPECT_LE(r.level->score2, r.level->score3);
        previousCards = r.level->cards.size();
        previousKinds = r.level->typeArr[0];
    }
    // After the loop this holds the card count of the last level.
    EXPECT_GT(previousCards, 60u) << "the last levels are much larger than the first";
}

TEST(SheepLevels, TheEndToEndScriptHoldsTheSearchsOrderForTheFirstLevel) {
    const ParseResult r = ParseLevelFile(ReadSource("assets/Sheep/Data/Level1.csv"));
    ASSERT_TRUE(r.level);
    // The script has one fixed order but the deal is random. With three kinds, at most two of each
    // can wait on the bar, which is six cards, so the seventh slot is never filled and any order
    // that respects the covers clears the level.
    for (int kinds : r.level->typeArr) EXPECT_LE(kinds, 3) << "one order must clear every deal";
    const auto order = Solve(r.level->cards, SampleDeal(*r.level, 3, 1u));
    ASSERT_TRUE(order);
    std::string expected;
    // Each tap is followed by a wait for the card's flight, since taps during a flight are
    // ignored.
    for (int card : *order) expected += fmt::format("tap */Board/card_{}\nseconds 0.6\n", card);
    // The lines must stand in the script as one unbroken block, so a changed level or search order
    // shows up here.
    EXPECT_NE(ReadSource("tests/e2e/tilestack/clear_level.txt").find(expected), std::string::npos)
        << "run kesh-sheepgen --assets assets --script 1 again";
}

TEST(SheepContent, EverySceneClipIsGenerated) {
    for (const std::string& clip : Sheep::ClipPaths()) {
        // Clip paths carry no file ending, and the sounds are looked for in the build folder, so
        // the build has to have made them before this test runs.
        EXPECT_TRUE(std::filesystem::exists(kesh::test::HeadlessWorld::BuildDir() / "assets" / (clip + ".wav"))) << clip;
    }
}
