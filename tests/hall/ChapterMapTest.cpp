// The chapter map: islands opened by stars, gift states and claiming a gift.

#include "tests/hall/HallFixture.h"

#include "foundation/LevelDataMgr.h"
#include "hall/hall_loopBigList.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

#include <cmath>

using hall_test::HallFixture;
using hall_test::User;
using ::testing::Contains;

namespace {

// Opens the lobby with a prepared user and checks what the chapter map makes of it: which islands
// are open, what state each gift is in and which card is highlighted. Card builds the node path
// that nearly all lobby tests start from, with islands counted from 1. The user's levels and gift
// states, the catalogue and the stored prefs must be set before OpenLobby, because the cards are
// examined as that call leaves them. Claims go on from there: a tap sends a request, the test
// answers it, and the request count and the card show the result.
std::string Card(int island) { return "Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard" + std::to_string(island); }

// A player with `stars` stars spread over chapter 1 and 2 levels (3 a level).
User WithStars(int stars) {
    User user = HallFixture::DefaultUser();
    // Fills levels from index 0 and gives the last one the rest: 30 stars make ten levels of 3,
    // while 31 would add an eleventh with 1. The index is unchecked, so the default user must have
    // enough levels. Zero or fewer stars leave the default user as it is.
    for (int level = 0; stars > 0; ++level, stars -= 3) user.levels[static_cast<size_t>(level)] = {1, 10, std::min(3, stars)};
    return user;
}

// Contrast of two colours by relative luminance (1 = none, 21 = black on white).
float Contrast(engine::Color a, engine::Color b) {
    auto luminance = [](engine::Color c) {
        // Undoes the sRGB curve, since luminance is a weighted sum of linear light. Dark values
        // lie on the curve's straight part and are only divided.
        auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the argument order does not matter. The 0.05 keeps black
    // from dividing by zero: white on black is 1.05 / 0.05 = 21. Alpha plays no part.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace

TEST(ChapterMapScroll, LastPlayedIslandPlacesTheScroll) {
    struct Case {
        int b, n;
        float v;
    };
    // The middle cases fit (b - 2) / (n - 2): island 3 of 10 gives 1/8 = 0.125 and island 6 gives
    // 4/8 = 0.5. The ends snap: islands 1 and 2 give 0, and island 9 gives 1 rather than 7/8.
    const Case cases[] = {{6, 10, 0.5f}, {1, 10, 0.0f}, {2, 10, 0.0f}, {3, 10, 0.125f}, {8, 10, 0.75f}, {9, 10, 1.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(hall_loopBigList::ScrollPosition(c.b, c.n), c.v) << c.b;
}

TEST_F(HallFixture, IslandsOpenByTotalStarsAndALockedOneShowsWhatIsMissing) {
    OpenLobby(WithStars(30));
    // Island 2 needs 20 stars, island 3 needs 40.
    EXPECT_TRUE(Shown(Card(2) + "/unlocked"));
    EXPECT_FALSE(Shown(Card(2) + "/locked"));
    EXPECT_EQ(TextAt(Card(1) + "/unlocked/Slider/Fill Area/starNum"), "30/30");
    EXPECT_EQ(TextAt(Card(2) + "/unlocked/Slider/Fill Area/starNum"), "0/30");
    EXPECT_TRUE(Shown(Card(3) + "/locked"));
    // The label shows the stars still missing, not the threshold: 40 - 30 = 10. For island 8
    // below, 210 missing means a threshold of 240.
    EXPECT_EQ(TextAt(Card(3) + "/locked/starNum_locked"), "10");
    EXPECT_EQ(TextAt(Card(8) + "/locked/starNum_locked"), "210");

    ASSERT_TRUE(ui_.Tap(Card(3)));
    hw_.Seconds(1.5f);
    EXPECT_THAT(Toasts(), Contains("未达成解锁条件"));
    EXPECT_FALSE(Shown("Canvas/hallMenu/bigLevel/smallLevel"));

    ASSERT_TRUE(ui_.Tap(Card(2)));
    hw_.Frames(2);
    EXPECT_TRUE(Shown("Canvas/hallMenu/bigLevel/smallLevel"));
    EXPECT_EQ(LevelDataMgr::GetBigLevel(), 2);
    // The key ends in the island number less one, so island 2 is stored under 1.
    EXPECT_EQ(engine::Prefs::GetInt("1000001BigLevel1"), 1) << "the island's new mark goes for good";
}

TEST_F(HallFixture, GiftStatesFollowTheServerAndAMissingIslandHasNoGiftYet) {
    User user = DefaultUser();
    user.big_level = {{1, 2}, {2, 1}};  // islands 3 to 8 left out
    // With no stars needed every island is open. The gift nodes sit under "unlocked", so on a
    // closed island they could not be shown whatever their state.
    for (int island = 1; island <= 8; ++island) LevelDataMgr::BigLevelList[static_cast<size_t>(island - 1)].UnLockStars = 0;
    OpenLobby(user);
    struct Case {
        int island;
        bool locked, received, interactable;
    };
    // State 2 from the server is a received gift and 1 is one ready to claim, the only state that
    // can be pressed. Islands 3 and 8 have no entry and show the lock.
    const Case cases[] = {{1, false, true, false}, {2, false, false, true}, {3, true, false, false}, {8, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.island);
        const std::string gift = Card(c.island) + "/unlocked/gift_unlocked";
        EXPECT_EQ(Shown(gift + "/gift_locked"), c.locked);
        EXPECT_EQ(Shown(gift + "/gift_received"), c.received);
        EXPECT_EQ(hw_.Get(gift).GetComponent<engine::ui::Button>()->Interactable(), c.interactable);
    }
}

TEST_F(HallFixture, AGiftIsClaimedOnceAndShowsReceived) {
    User user = DefaultUser();
    user.big_level[1] = 1;
    OpenLobby(user);
    ASSERT_TRUE(ui_.Tap(Card(1) + "/unlocked/gift_unlocked"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(Shown("Canvas/hallMenu/bigLevel/islandrewardMenu/BG"));
    // Island 1 gives 5 hearts, 500 gold and 20 diamonds.
    EXPECT_EQ(TextAt("Canvas/hallMenu/bigLevel/islandrewardMenu/BG/showLayout/showIcon2/numText"), "500");

    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/islandrewardMenu/BG/confirmrewardBtn"));
    // The assertion only says that the tap reached the button. That the second press did nothing
    // is proved by the request count on the next line.
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/islandrewardMenu/BG/confirmrewardBtn"));
    EXPECT_EQ(Sent("/app/game/get_rewards"), 1);
    EXPECT_EQ(LastBody("/app/game/get_rewards"), "big_id=1");
    AnswerCode("/app/game/get_rewards", 1);
    hw_.Seconds(1.5f);
    EXPECT_EQ(Sent("/app/game/check_product"), 1) << "fresh totals after the claim";
    EXPECT_THAT(Toasts(), Contains("领取成功"));
    EXPECT_FALSE(Shown("Canvas/hallMenu/bigLevel/islandrewardMenu"));
    EXPECT_TRUE(Shown(Card(1) + "/unlocked/gift_unlocked/gift_received"));
}

TEST_F(HallFixture, ARefusedClaimKeepsConfirmInertUntilThePanelCloses) {
    User user = DefaultUser();
    user.big_level[1] = 1;
    OpenLobby(user);
    ASSERT_TRUE(ui_.Tap(Card(1) + "/unlocked/gift_unlocked"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/islandrewardMenu/BG/confirmrewardBtn"));
    AnswerCode("/app/game/get_rewards", 0, "奖励已领取");
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/islandrewardMenu/BG/confirmrewardBtn"));
    EXPECT_EQ(Sent("/app/game/get_rewards"), 1);
    // Closing and reopening the panel is what arms the confirm button again; the refusal itself
    // does not. Hence one request before this point and two at the end.
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/islandrewardMenu/BG/Button_Close"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap(Card(1) + "/unlocked/gift_unlocked"));
    hw_.Seconds(0.5f);
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/islandrewardMenu/BG/confirmrewardBtn"));
    EXPECT_EQ(Sent("/app/game/get_rewards"), 2);
}

TEST_F(HallFixture, TheLastPlayedIslandIsHighlighted) {
    engine::Prefs::SetString("SelectLevelID", "1000001");
    engine::Prefs::SetInt("SelectBigLevel", 2);
    OpenLobby();
    EXPECT_EQ(hw_.Get(Card(2)).GetComponent<engine::anim::Animator>()->CurrentState(), "uieffect_highlight");
    EXPECT_NE(hw_.Get(Card(1)).GetComponent<engine::anim::Animator>()->CurrentState(), "uieffect_highlight");
}

TEST_F(HallFixture, EveryIslandTitleStaysReadableOnItsCardOpenOrClosed) {
    OpenLobby(WithStars(30));  // islands 1 and 2 open, 3 to 8 closed
    for (int island = 1; island <= 8; ++island) {
        SCOPED_TRACE(island);
        const engine::Color card = hw_.Get(Card(island)).GetComponent<engine::ui::Image>()->GetColor();
        for (const char* title : {"/chapter", "/name"}) {
            const engine::Color text = hw_.Get(Card(island) + title).GetComponent<engine::ui::Text>()->GetColor();
            // 4.5 is the contrast that the web accessibility guidelines ask for normal-sized text.
            // The text is compared with the card image's colour value, not with the pixels of its
            // sprite.
            EXPECT_GE(Contrast(text, card), 4.5f) << title;
        }
    }
    // A closed island's picture is still dimmed.
    const engine::Color picture = hw_.Get(Card(3) + "/Island").GetComponent<engine::ui::Image>()->GetColor();
    EXPECT_LT(picture.r, 0.2f);
}
