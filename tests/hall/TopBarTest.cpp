// The top bar: totals, hearts out of 30 and the countdown to the next heart.

#include "tests/hall/HallFixture.h"

#include "foundation/Hall_DataMgr.h"
#include "hall/hall_frameMenu.h"

#include <fmt/format.h>

using hall_test::HallFixture;

namespace {

constexpr const char* kHearts = "Canvas/hallFrame/top/status_physicalStrength/Text";
constexpr const char* kCountdown = "Canvas/hallFrame/top/status_physicalStrength/time";

// The doubled braces are fmt's escape for single ones, so only the two `{}` are filled. `timeWait`
// is an absolute Unix second, not a number of seconds left, which is why callers add to UnixNow();
// 0 means no heart is on its way.
std::string HealthReply(int health, int64_t timeWait) {
    return fmt::format(R"({{"code":1,"msg":"","data":{{"health":{},"time_wait":{}}}}})", health, timeWait);
}

}  // namespace

TEST(CountdownText, MinutesAndSecondsWithHoursFoldedIntoMinutes) {
    struct Case {
        int64_t left;
        const char* shown;
    };
    // 125 is 2 x 60 + 5. 3900 s gives 65 minutes because there is no hour field, and a negative
    // rest is shown as zero.
    const Case cases[] = {{125, "02:05"}, {0, "00:00"}, {59, "00:59"}, {3600 + 300, "65:00"}, {-4, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(hall_frameMenu::CountdownText(c.left), c.shown) << c.left;
}

TEST_F(HallFixture, CountdownFallsAndAsksForTheNextHeartOnceAtTheDueSecond) {
    OpenLobby();
    ASSERT_EQ(Sent("/app/user/new_health"), 1) << "the lobby asks for the hearts once it is built";
    Answer("/app/user/new_health", HealthReply(35, UnixNow() + 125));
    hw_.Seconds(0.3f);
    EXPECT_EQ(TextAt(kHearts), "35/30") << "more than 30 hearts read as they are";
    EXPECT_EQ(TextAt(kCountdown), "02:05");
    hw_.Seconds(1.0f);
    EXPECT_EQ(TextAt(kCountdown), "02:04");
    // The waits add up: 0.3 + 1 + 123 = 124.3 s since the reply leaves 00:01, and the next second
    // passes the due time at 125.
    hw_.Seconds(123.0f);
    EXPECT_EQ(TextAt(kCountdown), "00:01");
    EXPECT_EQ(Sent("/app/user/new_health"), 1);
    hw_.Seconds(1.0f);
    EXPECT_EQ(TextAt(kCountdown), "00:00");
    EXPECT_EQ(Sent("/app/user/new_health"), 2) << "one request at the due second, not one per tick";
    hw_.Seconds(1.0f);
    EXPECT_EQ(Sent("/app/user/new_health"), 2) << "at most one heart request in flight";
    Answer("/app/user/new_health", HealthReply(36, UnixNow() + 300));
    hw_.Seconds(0.3f);
    EXPECT_EQ(TextAt(kCountdown), "05:00");
    EXPECT_EQ(TextAt(kHearts), "36/30");
}

TEST_F(HallFixture, CountdownShowsNothingWithoutAPendingHeart) {
    OpenLobby();
    // A time of 0 must not be taken for a moment long past: the text is empty rather than 00:00,
    // and no request follows the opening one.
    Answer("/app/user/new_health", HealthReply(30, 0));
    hw_.Seconds(5.0f);
    EXPECT_EQ(TextAt(kCountdown), "");
    EXPECT_EQ(Sent("/app/user/new_health"), 1);
}

TEST_F(HallFixture, CountdownOverAnHourKeepsItsHours) {
    OpenLobby();
    Answer("/app/user/new_health", HealthReply(3, UnixNow() + 3900));
    hw_.Seconds(0.3f);
    EXPECT_EQ(TextAt(kCountdown), "65:00");
}

TEST_F(HallFixture, AStaleHeartTimeIsRetriedOnlyEverySeveralSeconds) {
    OpenLobby();
    // A server that keeps answering a time already past.
    Answer("/app/user/new_health", HealthReply(10, UnixNow() - 50));
    // Each request is answered within half a second, so it is the spacing between retries that
    // limits the count here, not a request still in flight.
    for (int i = 0; i < 20; ++i) {
        hw_.Seconds(0.5f);
        if (HasPending("/app/user/new_health")) Answer("/app/user/new_health", HealthReply(10, UnixNow() - 50));
    }
    // Ten seconds at one request per three seconds at most.
    EXPECT_LE(Sent("/app/user/new_health"), 1 + 4);
    // The 1 is the lobby's own request; ten seconds hold three whole gaps of three seconds, and
    // the upper bound leaves room for one more.
    EXPECT_GE(Sent("/app/user/new_health"), 1 + 3);
}

TEST_F(HallFixture, TheDueSecondAsksEvenRightAfterAStaleTimeWasRetried) {
    OpenLobby();
    // Seconds between the retry of a stale time and the next heart falling due.
    for (int dueIn : {1, 2}) {
        SCOPED_TRACE(dueIn);
        // On the second round this answers the request that the first round left pending at its
        // due second.
        Answer("/app/user/new_health", HealthReply(10, UnixNow() - 50));
        // Up to 40 steps of 0.1 s, so four seconds, which outlasts the three-second gap between
        // retries.
        for (int tick = 0; tick < 40 && !HasPending("/app/user/new_health"); ++tick) hw_.Seconds(0.1f);
        ASSERT_TRUE(HasPending("/app/user/new_health")) << "a time already past is asked again";
        const int sent = Sent("/app/user/new_health");
        // One and two seconds both fall inside the retry gap just begun, so the due request must
        // not be held back by it.
        Answer("/app/user/new_health", HealthReply(11, UnixNow() + dueIn));
        hw_.Seconds(static_cast<float>(dueIn) + 0.3f);
        EXPECT_EQ(TextAt(kCountdown), "00:00");
        EXPECT_EQ(Sent("/app/user/new_health"), sent + 1) << "one request at the due second";
    }
}

TEST_F(HallFixture, ARefusedHeartReplyStopsFurtherHeartRequestsThisVisit) {
    OpenLobby();
    AnswerCode("/app/user/new_health", 0, "稍后再试");
    // Written directly, since the refusal brought no time. A heart already due would otherwise be
    // asked for well within the eight seconds that follow.
    Hall_DataMgr::nextHealthTime = static_cast<int>(UnixNow() - 1);
    hw_.Seconds(8.0f);
    EXPECT_EQ(Sent("/app/user/new_health"), 1);
}
