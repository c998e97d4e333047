// The level pages: buttons, locks, stars, the "here" marker and the scroll.

#include "tests/hall/HallFixture.h"

#include "foundation/Hall_DataMgr.h"
#include "foundation/LevelDataMgr.h"
#include "hall/Hall_Net.h"
#include "hall/hall_loopList.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiWalk.h"
#include "platform/ui/Text.h"

#include <gmock/gmock.h>

using hall_test::HallFixture;
using hall_test::Progress;
using hall_test::User;
using ::testing::Contains;

namespace {

// Runs the hall's level pages inside a live lobby and reads back what they show. Apart from the
// scroll formula, which is tested as a plain function, the cases prepare a User or stored Prefs,
// open the lobby, then reach the pages by tapping a chapter card or by calling the component
// directly. After some frames they inspect the hall_loopList found in the world. Level and chapter
// numbers count from 1, while btnList, pageList and user.levels are indexed from 0, so level n is
// found at n - 1.
constexpr const char* kPages = "Canvas/hallMenu/bigLevel/smallLevel";

// The lookups are dereferenced without a null check, so the lobby must be open before this is
// called. The world keeps ownership. Tests that reopen the lobby in a loop fetch the component
// again on each pass.
hall_loopList& Pages(engine::World& world) {
    return *world.Find("Canvas/hallMenu/bigLevel")->Find("smallLevel")->GetComponent<hall_loopList>();
}

// j counts from 0, so 2 is the third star. A star without a sprite gives an empty name, which
// makes a comparison fail instead of dereferencing null.
std::string StarSprite(const hall_loopList::BtnData& button, int j) {
    const auto& sprite = button.starsList[static_cast<size_t>(j)]->GetSprite();
    return sprite ? sprite->name : "";
}

}  // namespace

TEST(LevelPagesScroll, LastStartedLevelPlacesTheScroll) {
    struct Case {
        int small, pages;
        float v;
    };
    // The expected values follow (small - 5) / (10 * (pages - 1)), held between 0 and 1. Level 6
    // of three pages gives 1 / 20 = 0.05 and level 24 gives 19 / 20 = 0.95. With one page the
    // divisor would be 0, so the last two rows fix the results there: 1 for level 10 and 0 for
    // level 4.
    const Case cases[] = {{6, 3, 0.05f}, {5, 3, 0.0f}, {24, 3, 0.95f}, {25, 3, 1.0f}, {10, 1, 1.0f}, {4, 1, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(hall_loopList::ScrollPosition(c.small, c.pages), c.v) << c.small;
}

TEST_F(HallFixture, ButtonsShowLocksStarsAndTheMarkerStandsOnTheNextLevel) {
    struct Case {
        const char* what;
        std::vector<Progress> chapter1;  // levels 1..10
        int marker;                      // hall level the marker follows
    };
    std::vector<Progress> allCleared(10, Progress{1, 50, 3});
    std::vector<Progress> twelveCleared(10, Progress{1, 50, 2});
    // Index 4 is level 5. It stays unlocked but has no score, so the marker is expected there even
    // though levels 6 to 10 are cleared.
    std::vector<Progress> unscored = allCleared;
    unscored[4] = {1, 0, 0};
    // Index 6 is level 7. Status 0 locks it, and the marker must stop there although levels 8 to
    // 10 still count as cleared.
    std::vector<Progress> firstLocked = allCleared;
    firstLocked[6] = {0, 0, 0};
    const Case cases[] = {
        {"all cleared: the chapter's last level", allCleared, 10},
        {"an unlocked level without a score", unscored, 5},
        {"the first locked level", firstLocked, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        User user = DefaultUser();
        // Overwrites the first ten entries and leaves the later levels as DefaultUser made them.
        std::copy(c.chapter1.begin(), c.chapter1.end(), user.levels.begin());
        OpenLobby(user);
        ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1"));
        hw_.Frames(3);
        hall_loopList& pages = Pages(hw_.World());
        // Must stay a fatal check: front() below is undefined on an empty list.
        ASSERT_EQ(pages.selectIcon.size(), 1u);
        // Compares the node itself, not its name. Marker level 7 is checked against btnList[6].
        EXPECT_EQ(pages.selectIcon.front().Get(), pages.btnList[static_cast<size_t>(c.marker - 1)].levelBtn.Get());
        for (size_t i = 0; i < 10; ++i) {
            const hall_loopList::BtnData& button = pages.btnList[i];
            const bool locked = c.chapter1[i].status != 1;
            EXPECT_EQ(button.lockObject->ActiveSelf(), locked) << i;
            EXPECT_EQ(button.starsNode->ActiveSelf(), !locked) << i;
            if (!locked) {
                // The third star is filled from 3 stars up. In the unscored case level 5 is open
                // with 0 stars, so its third star must be the empty sprite.
                EXPECT_EQ(StarSprite(button, 2), c.chapter1[i].stars >= 3 ? "level_star" : "level_star_empty");
            }
        }
        EXPECT_FALSE(pages.btnList[10].levelBtn->ActiveSelf()) << "a one-page chapter hides the other pages' buttons";
        // The marker stands 200 above its button.
        const engine::Vec3 marker = pages.userPos->Position();
        const engine::Vec3 button = pages.selectIcon.front()->Position();
        EXPECT_NEAR(marker.y - button.y, 200.0f, 0.5f);
    }
}

// The locked button is tapped first, so the check that no dialog is shown runs before the open
// level brings one up. With the default user, level 1 is open and level 2 is locked.
TEST_F(HallFixture, ALockedLevelToastsAndAnOpenOneOpensItsDialog) {
    OpenLobby();
    ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1"));
    hw_.Seconds(0.3f);
    hall_loopList& pages = Pages(hw_.World());
    ASSERT_TRUE(ui_.Tap(*pages.btnList[1].levelBtn));
    hw_.Seconds(1.5f);
    EXPECT_THAT(Toasts(), Contains("关卡未解锁"));
    EXPECT_FALSE(Shown("Canvas/levelMenu"));
    ASSERT_TRUE(ui_.Tap(*pages.btnList[0].levelBtn));
    hw_.Seconds(0.5f);
    EXPECT_EQ(LevelDataMgr::GetCurLevel(), 1);
    EXPECT_EQ(TextAt("Canvas/levelMenu/BG/levelTitle"), "1-1关");

    ASSERT_TRUE(ui_.Tap("Canvas/levelMenu/BG/closeBtn"));
    hw_.Seconds(0.5f);
    EXPECT_FALSE(Shown("Canvas/levelMenu"));
    ASSERT_TRUE(ui_.Tap(std::string(kPages) + "/backBtn"));
    hw_.Seconds(0.5f);
    EXPECT_FALSE(Shown(kPages));
    EXPECT_TRUE(Shown("Canvas/hallMenu/bigLevel/bigLevel"));
}

TEST_F(HallFixture, AShorterChapterHidesTheSurplusPagesAndScrollsToTheLastStartedLevel) {
    // These are the keys a successful level start writes. They are set before the lobby opens and
    // name chapter 3, level 6 as the last one started.
    engine::Prefs::SetString("SelectLevelID", "1000001");
    engine::Prefs::SetInt("SelectBigLevel", 3);
    engine::Prefs::SetInt("SelectSmallLevel", 6);
    User user = DefaultUser();
    for (int level = 0; level < 40; ++level) user.levels[static_cast<size_t>(level)] = {1, 10, 3};
    OpenLobby(user);
    hall_loopList& pages = Pages(hw_.World());
    // BigLevelList is indexed from 0 while GetBigData takes the chapter number, so index 2 is the
    // chapter 3 entry that resetData receives.
    LevelDataMgr::BigLevelList[2].AllPage = 4;  // a chapter of four pages, then one of two
    LevelDataMgr::BigLevelList[2].MaxLevel = 60;
    pages.resetData(LevelDataMgr::GetBigData(3), false);
    EXPECT_EQ(pages.pageList.size(), 4u);
    LevelDataMgr::BigLevelList[2].AllPage = 2;
    LevelDataMgr::BigLevelList[2].MaxLevel = 40;
    pages.resetData(LevelDataMgr::GetBigData(3), false);
    hw_.Seconds(0.3f);
    // The pages made for the four-page data stay in pageList and are switched off, so indexes 2
    // and 3 must still exist after the reset to two pages.
    EXPECT_FALSE(pages.pageList[2]->ActiveSelf());
    EXPECT_FALSE(pages.pageList[3]->ActiveSelf());
    // A page holds ten buttons. Index 20 is the first button of the hidden third page, and index
    // 19 is the last one of page two.
    EXPECT_FALSE(pages.btnList[20].levelBtn->ActiveSelf());
    EXPECT_EQ(pages.btnList[19].levelText->GetText(), "20");
    EXPECT_NEAR(pages.levelScrollRect->VerticalNormalizedPosition(), (6.0f - 5.0f) / 10.0f, 0.01f);

    // Another chapter was played last: its scroll starts at the bottom at once.
    pages.levelScrollRect->SetVerticalNormalizedPosition(0.7f);
    // The stored chapter is 3, so opening chapter 1 has no level to scroll to. The scroll was
    // moved to 0.7 beforehand, so a reading of 0 shows that this call reset it.
    pages.resetData(LevelDataMgr::GetBigData(1), false);
    EXPECT_FLOAT_EQ(pages.levelScrollRect->VerticalNormalizedPosition(), 0.0f);
}

TEST_F(HallFixture, TheMarkerWearsThePlayersAvatarAndIgnoresAMalformedOne) {
    OpenLobby();
    hall_loopList& pages = Pages(hw_.World());
    auto face = [&pages] {
        auto& sprite = pages.userPos->Find("hereIcon_bg/Character/Image_Hair")->GetComponent<engine::ui::Image>()->GetSprite();
        return sprite ? sprite->name : "";
    };
    Hall_Net::Set_User_Data data;
    // Four numbers separated by colons; the third one picks the hair, so this gives Hair_4.
    data.usr_avatar = "2:3:4:1";
    pages.setUserImage(data);
    EXPECT_EQ(face(), "Hair_4");
    // Too few fields, a letter among the numbers, too many fields and an empty string. Each must
    // leave the hair set by the good value above.
    for (const char* bad : {"2:3:4", "2:x:4:1", "2:3:4:1:5", ""}) {
        data.usr_avatar = bad;
        pages.setUserImage(data);
        EXPECT_EQ(face(), "Hair_4") << bad;
    }
}

TEST_F(HallFixture, TheMarkerDrawsUnderTheLevelNumbersItReaches) {
    // The marker stands over its level and reaches the next one up: every
    // level number must draw over it.
    for (int next : {3, 7}) {
        SCOPED_TRACE(next);
        User user = DefaultUser();
        // Clears the levels before next and leaves next open without a score, which puts the
        // marker on it. For next = 3, indexes 0 and 1 are cleared and index 2 is not.
        for (int k = 0; k < next - 1; ++k) user.levels[static_cast<size_t>(k)] = {1, 50, 3};
        user.levels[static_cast<size_t>(next - 1)] = {1, 0, 0};
        OpenLobby(user);
        ASSERT_TRUE(ui_.Tap("Canvas/hallMenu/bigLevel/bigLevel/Viewport/Content/islandlevelCard1"));
        hw_.Seconds(0.5f);
        hall_loopList& pages = Pages(hw_.World());
        std::vector<engine::ui::UiElement> drawn;
        engine::ui::CollectDrawList(hw_.World(), drawn);
        // Gives a node's place in the draw list, where a later entry paints over an earlier one,
        // or -1 if the node is not drawn.
        const auto order = [&](const engine::Node& node) {
            for (size_t i = 0; i < drawn.size(); ++i) {
                if (&drawn[i].graphic->GetNode() == &node) return static_cast<int>(i);
            }
            return -1;
        };
        const engine::Node* face = pages.userPos->Find("hereIcon_bg/Character/Image_Face");
        ASSERT_NE(face, nullptr);
        // Without this check a face that is not drawn would count as -1, and any number that is
        // drawn would pass the comparison below.
        ASSERT_GE(order(*face), 0);
        for (size_t i = 0; i < 10; ++i) {
            const engine::Node& number = pages.btnList[i].levelText->GetNode();
            EXPECT_GT(order(number), order(*face)) << "level " << i + 1;
        }
    }
}
