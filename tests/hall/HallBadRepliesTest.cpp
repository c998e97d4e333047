// The lobby under replies it cannot use: the cover never stays up without a
// way on, and the chapter sums hold against stars the server should not send.

#include "tests/hall/HallFixture.h"

#include "foundation/LevelDataMgr.h"
#include "foundation/NetMgr.h"
#include "platform/core/World.h"

#include <string>

using hall_test::HallFixture;
using hall_test::User;

namespace {

// Feeds the lobby's start-up with broken, refused or absent answers to the user request and checks
// that an alert with a working button appears. An unusable reply leads to a retry in place, while
// an expired login or a failed request leads back to the Login scene. The ranking request is
// answered with an empty list, so that the user reply alone decides the outcome. The last test
// takes the normal way in and checks how star counts outside 0 to 3 are added up.
constexpr const char* kRankReply = R"({"code":1,"msg":"","data":[]})";

// Opens and closes the same number of arrays, so the text is well-formed JSON and can be refused
// only for its depth: Nested(2) gives [[]] as the msg.
std::string Nested(int depth) {
    return R"({"code":1,"msg":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

}  // namespace

TEST_F(HallFixture, AnUnusableUserReplyOffersToAskAgainAndTheRetryBuildsTheLobby) {
    struct Case {
        const char* what;
        std::string reply;
    };
    // 4294967297 is 2^32 + 1: cut to 32 bits it would be 1, the code of success. The cases share
    // one flow, because the way on must not depend on how the reply is broken.
    const Case cases[] = {
        {"an HTML page", "<html><body>502 Bad Gateway</body></html>"},
        {"truncated JSON", R"({"code":1,"msg":"","data":{"health":30,"lev)"},
        {"a refusal", R"({"code":0,"msg":"服务器维护中"})"},
        {"nested past the cap", Nested(100000)},
        {"a code past the int range", R"({"code":4294967297,"msg":""})"},
        // Once read as -1: the player was logged out.
        {"a code of 2^64 - 1", R"({"code":18446744073709551615,"msg":""})"},
        {"a field past the int range", R"({"code":1,"msg":"","data":{"coin":18446744073709551615}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenHall();
        // The count carries on from one case to the next, so the retry is measured against its
        // value at the start of the case.
        const int asked = Sent("/app/user/index");
        Answer("/app/game/get_ranking_levels", kRankReply);
        Answer("/app/user/index", c.reply);
        hw_.Seconds(1.0f);
        ASSERT_TRUE(Shown("Canvas/Alert/BG/Button_oneButton")) << "a way on over the cover";
        EXPECT_EQ(TextAt("Canvas/Alert/BG/title"), NetMgr::CallBack::kRetryTitle);
        EXPECT_FALSE(Shown("Canvas/hallMenu/bigLevel"));

        ASSERT_TRUE(ui_.Tap("Canvas/Alert/BG/Button_oneButton"));
        hw_.Frames(2);
        EXPECT_EQ(Sent("/app/user/index"), asked + 1) << "the button asks again";
        Answer("/app/user/index", DefaultUser().ToJson());
        hw_.Seconds(2.2f);
        EXPECT_TRUE(Shown("Canvas/hallMenu/bigLevel"));
        EXPECT_FALSE(Shown("Canvas/idlePrefabs")) << "the cover goes once the lobby is filled";
        EXPECT_FALSE(Shown("Canvas/Alert/BG"));
        EXPECT_EQ(hw_.World().ActiveScene(), "Hall");
    }
}

TEST_F(HallFixture, AnExpiredLoginOnTheUserReplyLeadsBackToLogin) {
    OpenHall();
    Answer("/app/game/get_ranking_levels", kRankReply);
    AnswerCode("/app/user/index", -1, "登录过期");
    hw_.Seconds(1.0f);
    EXPECT_EQ(TextAt("Canvas/Alert/BG/tipText"), NetMgr::CallBack::kLoginText);
    ASSERT_TRUE(ui_.Tap("Canvas/Alert/BG/Button_oneButton"));
    hw_.Frames(2);
    EXPECT_EQ(hw_.World().ActiveScene(), "Login");
    // Still one request: unlike the retry alert above, this button leaves the scene without asking
    // again.
    EXPECT_EQ(Sent("/app/user/index"), 1);
}

TEST_F(HallFixture, NoAnswerToTheUserRequestOffersTheWayBackToLogin) {
    struct Case {
        const char* what;
        int status;  // 0: no HTTP answer at all
        bool timesOut;
    };
    const Case cases[] = {
        {"a 500", 500, false},
        {"the server died", 0, false},
        {"the server hangs past the timeout", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenHall();
        Answer("/app/game/get_ranking_levels", kRankReply);
        const auto pending = fake_->FindPending("/app/user/index");
        // Checked before use, as each branch below dereferences it. A case ends in exactly one
        // way: a status other than 0 is answered, otherwise the request times out or fails.
        ASSERT_TRUE(pending);
        if (c.status != 0) fake_->Answer(*pending, c.status, "Internal Server Error");
        else if (c.timesOut) fake_->TimeOut(*pending);
        else fake_->Fail(*pending);
        hw_.Seconds(1.0f);
        EXPECT_EQ(TextAt("Canvas/Alert/BG/tipText"), NetMgr::CallBack::kNetworkText);
        ASSERT_TRUE(ui_.Tap("Canvas/Alert/BG/Button_oneButton"));
        hw_.Frames(2);
        EXPECT_EQ(hw_.World().ActiveScene(), "Login");
    }
}

TEST_F(HallFixture, ChapterStarsCountEachLevelAsAtMostThree) {
    struct Case {
        const char* what;
        int stars;
        int counted;
    };
    const Case cases[] = {
        {"three", 3, 3},
        {"past int range of a sum", 2147483647, 3},
        {"negative", -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        User user = DefaultUser();
        // The third number is the level's stars. The second level adds a fixed 3 and the third
        // nothing, so the chapter's sum is the tested level's share plus 3.
        user.levels = {{1, 100, c.stars}, {1, 100, 3}, {1, 0, 0}};
        OpenLobby(user);
        EXPECT_EQ(LevelDataMgr::GetLevelStars(1), c.counted);
        // With 2147483647 stars a plain int sum would overflow on adding 3; limited per level it
        // is 3 + 3 = 6. With -5 it is 0 + 3 = 3, so a negative value takes nothing from the other
        // levels.
        EXPECT_EQ(LevelDataMgr::GetBigLevelStars(1), c.counted + 3);
        EXPECT_EQ(LevelDataMgr::GetAllBigLevelStars(), c.counted + 3);
    }
}
