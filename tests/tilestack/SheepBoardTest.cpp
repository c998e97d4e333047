// The tile-stack board as a player meets it: covering by overlaps, the bar's
// order, triples, the loss, the revive, and the taps the board refuses.

#include "tests/tilestack/SheepFixture.h"

#include "platform/ui/Image.h"
#include "tiles/sheep/Card.h"
#include "tiles/sheep/JudgeCollection.h"
#include "tiles/sheep/ScoreBarManager.h"
#include "tiles/sheep/SheepMapManager.h"
#include "tiles/shell/GameManager.h"

#include <gmock/gmock.h>

using Scripts::GameManager;
using sheep_test::SheepFixture;
using sheep_test::Spread;

namespace {

// Short names for card kinds; tests that need more kinds write 6, 7 and 8 as plain numbers.
constexpr int A = 1, B = 2, C = 3, D = 4, E = 5;

// Red alone is enough to tell a dimmed card (0.65) from a free one (1).
float Tint(Card& card) { return card.GetNode().GetComponent<engine::ui::Image>()->GetColor().r; }

// card 0 on layer 0 under cards 1 and 2 (layer 1, up left and up right),
// card 3 on layer 2 over card 1 only; two more far below. Every centre is
// left in sight, so a tap reaches the card it aims at.
Sheep::LevelFile Stack() {
    // Six cards, because a level of four is refused, as SheepBadLevel checks.
    Sheep::LevelFile level = Spread(6);
    level.cards[0] = {1, 1, 0, 0, 0, 0};
    level.cards[1] = {1, 1, 1, 60, 60, 0};
    level.cards[2] = {1, 1, 1, -60, 60, 0};
    // Card 3 is 60 off card 1 in both directions and overlaps it, but 120 off card 0, so it does
    // not count among the covers of card 0.
    level.cards[3] = {1, 1, 2, 120, 120, 0};
    level.cards[4] = {1, 1, 0, -264, -200, 0};
    level.cards[5] = {1, 1, 0, 264, -200, 0};
    return level;
}

}  // namespace

class SheepCovering : public SheepFixture {};

TEST_F(SheepCovering, ACardUnderHigherCardsIsDimmedAndFreedWhenTheLastOneGoes) {
    StartOn(Stack());
    EXPECT_EQ(CardAt(0).state, Card::kCovered);
    EXPECT_FLOAT_EQ(Tint(CardAt(0)), 0.65f);
    EXPECT_EQ(CardAt(1).state, Card::kCovered) << "card 3 lies on card 1";
    EXPECT_EQ(CardAt(3).state, Card::kFree);
    EXPECT_FLOAT_EQ(Tint(CardAt(3)), 1.0f);

    // Take returns whether the tap found a node to aim at, not whether the card was taken, so
    // OnBoard has to follow it.
    ASSERT_TRUE(Take(0));
    EXPECT_TRUE(OnBoard(0)) << "a covered card is not taken";
    ASSERT_TRUE(Take(1));
    EXPECT_TRUE(OnBoard(1)) << "still under card 3";
    EXPECT_TRUE(OnBoard(3));

    // A plain tap runs one frame, which lets the next line read card 1 while card 3 is still in
    // flight. Take would wait the flight out.
    ASSERT_TRUE(ui_.Tap("Canvas/Board/card_3"));
    EXPECT_EQ(CardAt(1).state, Card::kFree) << "judged again at the take";
    hw_.Seconds(0.6f);
    EXPECT_FALSE(OnBoard(3));
    EXPECT_EQ(CardAt(1).state, Card::kFree) << "its only cover went";
    EXPECT_FLOAT_EQ(Tint(CardAt(1)), 1.0f);
    EXPECT_EQ(CardAt(0).state, Card::kCovered);

    ASSERT_TRUE(ui_.Tap("Canvas/Board/card_1"));
    // Looking at every frame of the half second also catches a card that is freed for a moment and
    // then covered again.
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_EQ(CardAt(0).state, Card::kCovered) << "card 2 still lies on it, frame " << frame;
        hw_.Frames(1);
    }
    EXPECT_FALSE(OnBoard(1));
    EXPECT_FLOAT_EQ(Tint(CardAt(0)), 0.65f);
    // Card 2 is the last cover, so this take frees card 0 and brings back its full colour.
    ASSERT_TRUE(Take(2));
    EXPECT_EQ(CardAt(0).state, Card::kFree);
    EXPECT_FLOAT_EQ(Tint(CardAt(0)), 1.0f);
    EXPECT_TRUE(Take(0));
    EXPECT_FALSE(OnBoard(0));
}

TEST_F(SheepCovering, TheDealGivesEveryKindInThrees) {
    Sheep::LevelFile level = Spread(12);
    level.typeArr = {2, 3, 4};
    StartOn(level);
    std::map<int, int> counts;
    for (int i = 0; i < 12; ++i) ++counts[CardAt(i).Value];
    EXPECT_GE(counts.size(), 1u);
    // Twelve cards make four triples, so there are at most four kinds, and fewer when a kind is
    // drawn more than once.
    EXPECT_LE(counts.size(), 4u);
    for (auto [kind, n] : counts) {
        EXPECT_GE(kind, 1) << "kind 0 is never dealt";
        EXPECT_EQ(n % 3, 0) << "kind " << kind;
    }
}

class SheepBar : public SheepFixture {};

// Each case starts the scene anew, sets the kinds and taps the cards in file order. It then
// compares the bar, both game-over flags and the place of each card left on the bar.
TEST_F(SheepBar, KindsStayTogetherTriplesLeaveAndTheSeventhCardLoses) {
    struct Case {
        const char* what;
        std::vector<int> kinds;  // of cards 0.. in tap order
        std::vector<int> bar;    // the bar once the flights are over
        bool lost;
    };
    // In the third case the last A goes in behind the first one and moves B, B and C one slot on.
    // In the fifth the seventh card completes a triple, so seven less three leaves four cards and
    // the level goes on.
    const std::vector<Case> cases = {
        {"a new A goes beside the A", {A, B, A}, {A, A, B}, false},
        {"a third A makes a triple and B slides to the front", {A, A, B, A}, {B}, false},
        {"a pair waits for its third", {A, B, B, C, A}, {A, A, B, B, C}, false},
        {"six and a seventh of a new kind lose", {A, A, B, B, C, C, D}, {A, A, B, B, C, C, D}, true},
        {"six and a seventh that completes a triple go on", {A, A, B, B, C, C, A}, {B, B, C, C}, false},
        {"seven singles lose", {A, B, C, D, E, 6, 7}, {A, B, C, D, E, 6, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOn(Spread(21));
        // Only the tapped cards get a set kind; the others keep their random ones, which cannot
        // matter as they stay on the board.
        Deal(c.kinds);
        for (size_t i = 0; i < c.kinds.size(); ++i) Take(static_cast<int>(i));
        hw_.Seconds(0.6f);
        EXPECT_EQ(BarKinds(), c.bar);
        EXPECT_EQ(GameManager::IsOver, c.lost);
        EXPECT_EQ(JudgeCollection::Instance()->isGameOver, c.lost);
        const auto& bar = JudgeCollection::Instance()->cellsOnBar;
        for (size_t i = 0; i < bar.size(); ++i) {
            // Slots are 90 apart from -270, so slot 3 is at 0 and the seventh at 270, which
            // centres a full bar.
            EXPECT_FLOAT_EQ(bar[i]->GetNode().LocalPosition().x, 90.0f * static_cast<float>(i) - 270.0f) << "slot " << i;
        }
    }
}

TEST_F(SheepBar, ATripleLeavesTheListAtOnceAndTheCardsGoAfterTheirFlight) {
    StartOn(Spread(21));
    Deal({A, A, B, A});
    for (int i = 0; i < 3; ++i) Take(i);
    // Tapped without waiting, so the checks below see the bar with the third A still in the air.
    ui_.Tap("Canvas/Board/card_3");
    // The list has already dropped the three As while their nodes are still under Canvas/Bar, so
    // the list and the picture differ until the flight ends.
    EXPECT_EQ(BarKinds(), std::vector<int>{B});
    EXPECT_TRUE(JudgeCollection::Instance()->isCleaning);
    EXPECT_EQ(ScoreBarManager::score, 20);
    hw_.Seconds(0.3f);
    EXPECT_TRUE(Shown("Canvas/Bar/card_0")) << "the pair waits for the flight";
    // The first 0.3 seconds end during the flight and the second 0.3 seconds end after it.
    hw_.Seconds(0.3f);
    EXPECT_FALSE(Shown("Canvas/Bar/card_0"));
    EXPECT_FALSE(Shown("Canvas/Bar/card_3"));
    EXPECT_FALSE(JudgeCollection::Instance()->isCleaning);
}

TEST_F(SheepBar, TriplesInARowScoreTheComboAndALongPauseEndsIt) {
    StartOn(Spread(21));
    Deal({A, A, A, B, B, B, C, C, C, D, D, D});
    int card = 0;
    // The counter lives outside the lambda, so each call takes the next three cards, which Deal
    // has given the same kind.
    auto triple = [&] {
        for (int k = 0; k < 3; ++k) Take(card++);
    };
    triple();
    EXPECT_EQ(ScoreBarManager::score, 20);
    triple();
    // Triples in a row add 20, then 40, then 60, which makes the totals 20, 60 and 120. The waits
    // inside Take are too short to end the combo.
    EXPECT_EQ(ScoreBarManager::score, 60);
    triple();
    EXPECT_EQ(ScoreBarManager::score, 120);
    EXPECT_EQ(Shown("Canvas/top/ComboTimesObj"), true);
    // This pause ends the combo, so the next triple adds 20 to the 120 and not 80.
    hw_.Seconds(4.5f);
    EXPECT_FALSE(Shown("Canvas/top/ComboTimesObj"));
    triple();
    EXPECT_EQ(ScoreBarManager::score, 140) << "a new combo starts at 20";
}

TEST_F(SheepBar, ClearingTheBoardWinsOnceAndOpensTheSettlement) {
    StartOn(Spread(6));
    // The bar goes A, AB, AAB, AABB, then BB when the third A arrives, and is empty after the
    // third B, so nothing is left on the board or the bar.
    Deal({A, B, A, B, A, B});
    for (int i = 0; i < 6; ++i) Take(i);
    hw_.Seconds(0.2f);
    EXPECT_TRUE(GameManager::IsOver);
    EXPECT_TRUE(GameManager::IsSucccess);
    EXPECT_TRUE(Shown("Canvas/SettlementPanel"));
    EXPECT_EQ(Sent("/app/game/end"), 1);
    EXPECT_THAT(LastBody("/app/game/end"), ::testing::HasSubstr("status=1"));
    // Asks the judge to look at the cleared board once more, which must not report a second win.
    JudgeCollection::Instance()->updateCellOnBar();
    hw_.Frames(3);
    EXPECT_EQ(Sent("/app/game/end"), 1) << "the win is reported once";
}

TEST_F(SheepBar, AfterALossAnEmptiedBoardIsNoWin) {
    StartOn(Spread(21));
    LoseWithSeven();
    EXPECT_EQ(Sent("/app/game/end"), 1);
    // The end report carries status=0 for a loss and status=1 for a win.
    EXPECT_THAT(LastBody("/app/game/end"), ::testing::HasSubstr("status=0"));
    // Empties the board without taking a card, so that the call to updateCellOnBar meets a board
    // that would look cleared if the loss were forgotten.
    for (Card* card : SheepMapManager::Instance()->Cards()) hw_.World().Destroy(card->GetNode());
    hw_.Frames(1);
    JudgeCollection::Instance()->updateCellOnBar();
    hw_.Frames(3);
    EXPECT_FALSE(GameManager::IsSucccess);
    EXPECT_FALSE(Shown("Canvas/SettlementPanel"));
    EXPECT_EQ(Sent("/app/game/end"), 1);
}

class SheepTaps : public SheepFixture {};

TEST_F(SheepTaps, TapsAreIgnoredWhileCardsFlyWhilePausedAndAfterTheOutcome) {
    StartOn(Spread(21));
    // Eight different kinds, so no triple can make room on the bar.
    Deal({A, B, C, D, E, 6, 7, 8});
    ASSERT_TRUE(ui_.Tap("Canvas/Board/card_0"));
    // Two frames are far less than a flight, so the next tap comes while card 0 is on its way.
    hw_.Frames(2);
    ui_.Tap("Canvas/Board/card_1");
    EXPECT_TRUE(OnBoard(1)) << "card 0 is still flying";
    hw_.Seconds(0.6f);

    ASSERT_TRUE(ui_.Tap("Canvas/top/PauseButton"));
    hw_.Seconds(0.5f);
    ui_.Tap("Canvas/Board/card_1");
    hw_.Seconds(0.6f);
    EXPECT_TRUE(OnBoard(1)) << "paused";
    ASSERT_TRUE(ui_.Tap("Canvas/PausePanel/BG/ReturnButton"));
    hw_.Seconds(0.6f);

    // With card 0 already on the bar, these six fill it to seven and lose the level.
    for (int i = 1; i < 7; ++i) Take(i);
    ASSERT_TRUE(GameManager::IsOver);
    GameManager::IsPause = false;  // the lose panel is not in the way of the check
    Take(7);
    EXPECT_TRUE(OnBoard(7)) << "the level is lost";
    // Still seven, so the refused card did not get into the list either.
    EXPECT_EQ(BarKinds().size(), 7u);
}

TEST_F(SheepTaps, TheBoardSlidesInAndTakesNoTapsOnTheWay) {
    // StartOn would wait until the board has arrived, so the level is written and the scene
    // started by hand.
    WriteLevelText(Sheep::WriteLevelFile(Spread(6)));
    StartScene();
    ui_.Tap("Canvas/Board/card_0");
    hw_.Frames(2);
    EXPECT_TRUE(OnBoard(0));
    // A full slide time on top of the frames already run brings the board to its resting height.
    hw_.Seconds(SheepMapManager::kSlide);
    EXPECT_FLOAT_EQ(hw_.Get("Canvas/Board").LocalPosition().y, SheepMapManager::kBoardY);
}

class SheepRevive : public SheepFixture {};

TEST_F(SheepRevive, ReviveSendsTheTwoFrontCardsBackAboveEveryCard) {
    StartOn(Spread(21));
    LoseWithSeven();
    // These replies are for requests that follow the loss; Answer runs frames until each one is
    // pending.
    Answer("/app/game/get_revice_number", R"({"code":1,"msg":"","data":{"number":50}})");
    Answer("/app/game/check_product", R"({"code":1,"msg":"","data":{"diamond":80}})");
    ASSERT_TRUE(Shown("Canvas/LosePanel"));
    ASSERT_TRUE(ui_.Tap("Canvas/LosePanel/failMenu/BuyTimeButton"));
    Answer("/app/game/revive", R"({"code":1,"msg":""})");
    EXPECT_FALSE(Shown("Canvas/LosePanel"));
    EXPECT_FALSE(GameManager::IsOver);
    // The full bar was A, A, B, B, C, C, D. The two front As, cards 0 and 1, went back and the
    // rest moved up.
    EXPECT_EQ(BarKinds(), (std::vector<int>{B, B, C, C, D}));
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(OnBoard(i));
        EXPECT_EQ(CardAt(i).state, Card::kFree);
        // The level parser refuses layer 100, so 101 is above any card a level file can hold.
        EXPECT_EQ(CardAt(i).H, 101);
        EXPECT_FLOAT_EQ(CardAt(i).GetNode().LocalPosition().y, -360.0f);
    }
    // The two cards lie side by side, 90 apart and centred on 0.
    EXPECT_FLOAT_EQ(CardAt(0).GetNode().LocalPosition().x, -45.0f);
    EXPECT_FLOAT_EQ(CardAt(1).GetNode().LocalPosition().x, 45.0f);
    hw_.Seconds(0.6f);
    Take(0);
    EXPECT_EQ(BarKinds(), (std::vector<int>{B, B, C, C, D, A})) << "play goes on";
    // Six cards are on the bar now. Card 7 has a random kind that might complete a triple, so it
    // is set to one the bar lacks and the seventh card must lose.
    CardAt(7).Value = E;
    Take(7);
    EXPECT_TRUE(GameManager::IsOver) << "a second loss";
    // The count covers the whole test, so it is the first loss and the second together.
    EXPECT_EQ(Sent("/app/game/end"), 2);
}

TEST_F(SheepRevive, ARestartRebuildsTheBoardAndEmptiesTheBar) {
    StartOn(Spread(21));
    Deal({A, B});
    Take(0);
    Take(1);
    ASSERT_TRUE(ui_.Tap("Canvas/top/PauseButton"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/PausePanel/BG/RestartButton"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/RestartMenu/BG/RestartBtn"));
    hw_.Seconds(SheepMapManager::kSlide + 0.5f);
    // Counted since the fixture was set up: opening the scene and restarting it add up to one
    // start request.
    EXPECT_EQ(Sent("/app/game/start"), 1);
    EXPECT_TRUE(BarKinds().empty());
    // All 21 cards are back, the two taken before the restart among them.
    EXPECT_EQ(SheepMapManager::Instance()->CardsOnBoard(), 21);
    EXPECT_FALSE(Shown("Canvas/Bar/card_0"));
    EXPECT_TRUE(Take(0));
    EXPECT_FALSE(OnBoard(0));
}

class SheepBadLevel : public SheepFixture {};

TEST_F(SheepBadLevel, ALevelThatCannotBeDealtIsRefusedAndThePlayerGoesBack) {
    // A good head and good rows to build from. The three cases with a broken card row put it after
    // two good ones, so the number of cards is right and the row itself must be the reason for the
    // refusal.
    const std::string head = "ID\n分数,20,40,60,3,3,3\nID,name,X,Y,H,position\n";
    const std::string card = "1,c,1,1,0,\"0,0,0\"\n";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"four cards", head + card + card + card + card},
        {"a layer out of range", head + card + card + "1,c,1,1,-1,\"0,0,0\"\n"},
        {"a position off the board", head + card + card + "1,c,1,1,0,\"9000,0,0\"\n"},
        {"no kinds", "ID\n分数,20,40,60,0,3,3\nID,name,X,Y,H,position\n" + card + card + card},
        {"not a number", head + card + card + "1,c,1,1,x,\"0,0,0\"\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        WriteLevelText(text);
        // StartOn is no use here, because it would wait for the slide and the message is checked
        // right after the start.
        StartScene();
        EXPECT_THAT(Toasts(), ::testing::Contains("关卡数据错误，请返回大厅"));
        EXPECT_EQ(SheepMapManager::Instance()->CardsOnBoard(), 0);
        // The player stays long enough to read the message and is in the hall within 1.5 seconds.
        hw_.Seconds(1.5f);
        EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
    }
}

TEST_F(SheepBadLevel, ALastRowWithoutItsLineFeedIsDealt) {
    std::string text = Sheep::WriteLevelFile(Spread(6));
    // Takes off the line feed that ends the last row. WriteLevelText writes in binary, so the file
    // really ends at the closing quote or digit.
    text.pop_back();
    WriteLevelText(text);
    StartScene();
    EXPECT_EQ(SheepMapManager::Instance()->CardsOnBoard(), 6);
}
