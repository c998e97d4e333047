// The sign-in panel: the week's slot states from the server's days (whole
// dates against today), the sign button and what a refusal leaves.

#include "tests/hall/HallFixture.h"

#include "hall/hallMgr.h"
#include "hall/hall_dailyMenu.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

#include <gmock/gmock.h>

#include <ctime>

using hall_test::HallFixture;
using ::testing::Contains;

namespace {

// Builds a week of sign-in days around the test's own clock, gives it to the lobby as the server's
// reply and reads which state child each slot shows. Week and the menu must share one clock, so
// OpenWith sets the menu's unixNow before it answers the request. Signing is answered with a whole
// new week, from which the slots are expected to change. The panel opens by itself only when today
// has a slot and is unsigned; the other tests open it with OpenMenu to look at the slots.
const std::string kPanel = "Canvas/dailyMenu";
const std::string kSlots = "Canvas/dailyMenu/BG/dailyItem/";

std::string SpriteName(const engine::Node& node) {
    auto* image = node.GetComponent<engine::ui::Image>();
    return image && image->GetSprite() ? image->GetSprite()->name : "";
}

}  // namespace

class DailySignInTest : public HallFixture {
protected:
    // Local midnight `days` days from the date of `unix` (months roll over).
    static int64_t LocalMidnight(int64_t unix, int days, int months = 0) {
        const std::time_t t = static_cast<std::time_t>(unix);
        std::tm local{};
        localtime_r(&t, &local);
        local.tm_hour = local.tm_min = local.tm_sec = 0;
        local.tm_mday += days;
        local.tm_mon += months;
        // Lets mktime work out whether summer time holds on the new date. Keeping the flag of the
        // starting date could move the result an hour off midnight. mktime also carries over days
        // past the month's end: 31 January plus 1 becomes 1 February.
        local.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&local));
    }

    // A week whose entry `todayIndex` is today; `signedDays` lists the signed entries.
    std::string Week(int todayIndex, std::vector<int> signedDays, int dayCount, int entries = 7,
                     int rewardType = 1) {
        engine::json::OrderedJson days = engine::json::OrderedJson::array();
        for (int i = 0; i < entries; ++i) {
            const bool isSigned = std::find(signedDays.begin(), signedDays.end(), i) != signedDays.end();
            // Entry i lies i - todayIndex days from today: with today at 3, entry 0 is three days
            // back and entry 6 three days ahead. The reward amount tells the entries apart, from
            // 100 for the first to 700 for the seventh.
            days.push_back({{"date", ""},
                            {"status", isSigned ? 1 : 0},
                            {"day", LocalMidnight(UnixNow(), i - todayIndex)},
                            {"reward", {{"type", rewardType}, {"data", 100 * (i + 1)}}}});
        }
        return engine::json::OrderedJson{{"code", 1},
                                         {"msg", ""},
                                         {"data",
                                          {{"days", days},
                                           {"day_count", dayCount},
                                           {"full_rewards", {{"type", 2}, {"data", 50}}}}}}
            .dump();
    }

    // Only valid once the lobby is open: the node from TryGet is used without a null check.
    hall_dailyMenu& Menu() {
        engine::Node* node = hw_.World().FindComponent<hallMgr>()->dailyMenu.TryGet();
        return *node->GetComponent<hall_dailyMenu>();
    }

    void OpenWith(const std::string& week) {
        OpenLobby();
        // Must come before the reply, which is judged against this clock. The weeks are built from
        // the same UnixNow, so the entry meant as today matches.
        Menu().unixNow = [this] { return UnixNow(); };
        Answer("/app/user/get_signed", week);
        hw_.Seconds(0.5f);
    }

    // The state child shown in a slot ("" when none or several).
    std::string StateOf(const std::string& slot) {
        std::string shown;
        for (const char* state : {"lock", "failed", "finish", "tobesign"}) {
            if (!Shown(kSlots + slot + "/" + state)) continue;
            if (!shown.empty()) return "";
            shown = state;
        }
        return shown;
    }
};

TEST_F(DailySignInTest, TheFourthDayUnsignedOpensThePanelOnItsSlot) {
    OpenWith(Week(3, {0, 2}, 3));
    ASSERT_TRUE(Shown(kPanel + "/BG"));
    // Entries 0 and 2 are signed, entry 1 is past and unsigned, entry 3 is today, and the rest lie
    // ahead. The indexes count from 0 and the slots from day1.
    const char* expected[] = {"finish", "failed", "finish", "tobesign", "lock", "lock", "lock"};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(StateOf("day" + std::to_string(k + 1)), expected[k]) << "day " << k + 1;
    EXPECT_EQ(StateOf("allDay"), "lock");
    // Entry 3 carries 100 * (3 + 1) = 400. Its reward type 1 shows the coin, and the week box's
    // type 2 the diamond.
    EXPECT_EQ(TextAt(kSlots + "day4/item/num"), "400");
    EXPECT_EQ(SpriteName(hw_.Get(kSlots + "day4/item")), "itemIcon_coin");
    EXPECT_EQ(SpriteName(hw_.Get(kSlots + "allDay/itemslot/item")), "itemIcon_diamond");
}

TEST_F(DailySignInTest, SigningTheSeventhDayFinishesTheWeekBoxAndClosesAfterHalfASecond) {
    OpenWith(Week(6, {0, 1, 2, 3, 4, 5}, 6));
    EXPECT_EQ(StateOf("day7"), "tobesign");
    EXPECT_EQ(StateOf("allDay"), "tobesign");
    ASSERT_TRUE(ui_.Tap(kPanel + "/BG/registerBtn"));
    ASSERT_TRUE(ui_.Tap(kPanel + "/BG/registerBtn"));
    EXPECT_EQ(Sent("/app/user/sign_in"), 1) << "a double tap signs once";
    // The reply is the same week with entry 6 signed as well and the day count raised from 6 to 7,
    // which finishes both the day7 slot and the week box.
    Answer("/app/user/sign_in", Week(6, {0, 1, 2, 3, 4, 5, 6}, 7));
    EXPECT_EQ(StateOf("day7"), "finish");
    EXPECT_EQ(StateOf("allDay"), "finish");
    EXPECT_TRUE(HasPending("/app/game/check_product")) << "the top bar's totals are asked for";
    hw_.Seconds(0.3f);
    EXPECT_TRUE(Shown(kPanel + "/BG")) << "still open within the half second";
    hw_.Seconds(1.0f);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_THAT(Toasts(), Contains("签到成功"));
}

TEST_F(DailySignInTest, TheSameDayOfAnotherMonthIsNotToday) {
    OpenLobby();
    Menu().unixNow = [this] { return UnixNow(); };
    engine::json::OrderedJson days = engine::json::OrderedJson::array();
    // Both entries usually share today's day of the month, so a comparison of that number alone
    // would take one of them for today and open the panel.
    days.push_back({{"status", 0}, {"day", LocalMidnight(UnixNow(), 0, -1)}, {"reward", {{"type", 0}, {"data", 5}}}});
    days.push_back({{"status", 0}, {"day", LocalMidnight(UnixNow(), 0, 1)}, {"reward", {{"type", 0}, {"data", 5}}}});
    Answer("/app/user/get_signed",
           engine::json::OrderedJson{{"code", 1}, {"msg", ""}, {"data", {{"days", days}, {"day_count", 0}}}}.dump());
    hw_.Seconds(0.5f);
    EXPECT_FALSE(Shown(kPanel)) << "a month ago and a month ahead are not today";
    Menu().OpenMenu();
    hw_.Seconds(0.5f);
    EXPECT_EQ(StateOf("day1"), "failed");
    EXPECT_EQ(StateOf("day2"), "lock");
}

TEST_F(DailySignInTest, PanelStaysShutWhenTodayIsSignedOrTheWeekIsRefused) {
    OpenWith(Week(2, {2}, 1));
    EXPECT_FALSE(Shown(kPanel));

    // Opening the lobby again starts a second case with a new request to answer, this time with a
    // refusal.
    OpenLobby();
    AnswerCode("/app/user/get_signed", 0, "");
    hw_.Seconds(0.5f);
    EXPECT_FALSE(Shown(kPanel));
}

TEST_F(DailySignInTest, SurplusEntriesAreIgnoredAndOtherTypesShowDiamonds) {
    // Nine entries with today at index 7 and reward type 5. Seven slots take entries 0 to 6, so
    // day7 is yesterday, unsigned and therefore failed.
    OpenWith(Week(7, {}, 0, 9, 5));
    EXPECT_FALSE(Shown(kPanel)) << "today is the eighth entry, which has no slot";
    Menu().OpenMenu();
    hw_.Seconds(0.5f);
    EXPECT_EQ(SpriteName(hw_.Get(kSlots + "day7/item")), "itemIcon_diamond");
    EXPECT_EQ(StateOf("day7"), "failed");
}

TEST_F(DailySignInTest, ARefusedSignInLeavesTheButtonInertAndThePanelClosable) {
    OpenWith(Week(0, {}, 0));
    ASSERT_TRUE(ui_.Tap(kPanel + "/BG/registerBtn"));
    AnswerCode("/app/user/sign_in", 0, "今日已签到");
    // Longer than the half second after which a successful sign-in closes the panel, so a panel
    // still open here was kept open by the refusal.
    hw_.Seconds(1.5f);
    EXPECT_THAT(Toasts(), Contains("今日已签到"));
    EXPECT_TRUE(Shown(kPanel + "/BG"));
    EXPECT_EQ(StateOf("day1"), "tobesign") << "nothing changed";
    ASSERT_TRUE(ui_.Tap(kPanel + "/BG/registerBtn"));
    EXPECT_EQ(Sent("/app/user/sign_in"), 1);
    ASSERT_TRUE(ui_.Tap(kPanel + "/BG/Button_Close"));
    hw_.Seconds(0.6f);
    EXPECT_FALSE(Shown(kPanel));
}
