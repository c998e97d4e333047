/*
 * Plays the settlement popup from its totals request to its continuation, with the test answering
 * the request in place of a server. SetRewards puts one level into the static level data, Open
 * shows the popup and runs the frame that sends the request, and the reply then starts the
 * slide-in, the icon flights and the final wait. Rewards are therefore set before Open. Timings
 * are counted in frames of 1/60 s, so 6 frames are 0.1 s.
 */
#include "foundation/AnimationMgr.h"
#include "foundation/LevelDataMgr.h"
#include "foundation/common_award.h"
#include "tests/popups/PopupFixture.h"

#include <vector>

namespace popups_test {
namespace {

const engine::Vec3 kHealthSlot{-200.0f, -300.0f, 0.0f};
const engine::Vec3 kGoldSlot{0.0f, -300.0f, 0.0f};
const engine::Vec3 kDiamondsSlot{200.0f, -300.0f, 0.0f};
// These totals already include the rewards: with rewards of 2, 100 and 1 the bar has to start at
// 10, 500 and 4.
const std::string kTotals = R"({"code":1,"msg":"","data":{"health":12,"coin":600,"diamond":5}})";

class AwardTest : public PopupFixture {
protected:
    // Replaces the whole static list with a single level and makes it current, so nothing from an
    // earlier test or case remains. The rewards are in the order hearts, coins, diamonds.
    void SetRewards(RewardList rewards) {
        LevelDataMgr::LevelData level;
        level.HallLevel = 1;
        level.GameType = 4;
        level.FirstPass = rewards;
        LevelDataMgr::GameLevelList = {level};
        LevelDataMgr::SetCurLevel(1);
    }
    void Open() {
        AnimationMgr::SettlementAward(nullptr, kHealthSlot, kGoldSlot, kDiamondsSlot, [this] { ++continued; });
        Frames(1);  // the request starts
    }
    engine::Node& Award() { return *canvas->Find("Award"); }
    std::vector<std::string> Totals() {
        return {TextAt(Award(), "status_physicalStrength/Text"), TextAt(Award(), "status_gold/Text"),
                TextAt(Award(), "status_diamonds/Text")};
    }
    // Counts direct children by name, whether active or not. Landed icons are hidden but stay
    // children, so they are still counted after the flight.
    int Flown(const std::string& sprite) {
        int n = 0;
        for (engine::Node* child : Award().Children()) n += child->Name() == sprite ? 1 : 0;
        return n;
    }
    float IconScale(const std::string& group) { return Award().Find(group + "/Icon")->LocalScale().x; }

    int continued = 0;
};

TEST_F(AwardTest, TheBarShowsTotalsLessRewardsThenTheServerTotalsAfterTheFlights) {
    SetRewards({2, 100, 1});
    Open();
    ASSERT_EQ(fake->Requests().size(), 1u);
    EXPECT_EQ(fake->Request(0).url, "https://game.example.com/app/game/check_product");
    EXPECT_EQ(fake->Request(0).body, "") << "an empty form";
    EXPECT_FALSE(Award().ActiveSelf()) << "out of sight until the totals are in";

    Reply("check_product", kTotals);
    EXPECT_TRUE(Award().ActiveSelf());
    EXPECT_EQ(Totals(), (std::vector<std::string>{"10", "500", "4"}));
    // Half the canvas height less half the bar height: 667 - 70 = 597. The bar starts 200 higher,
    // at 797, and slides down to it.
    const float rest = 1334.0f / 2.0f - 140.0f / 2.0f;  // top edge at the canvas's top edge
    EXPECT_NEAR(Award().LocalPosition().y, rest + 200.0f, 1e-3f);
    Frames(6);
    EXPECT_NEAR(Award().LocalPosition().y, rest, 1e-3f) << "slid in after 0.1 s";
    // Hearts and diamonds fly one icon per unit, while 100 coins are shown by at most 10 icons.
    EXPECT_EQ(Flown("itemIcon_heart"), 2);
    EXPECT_EQ(Flown("itemIcon_diamond"), 1);
    EXPECT_GE(Flown("itemIcon_coin"), 1);
    EXPECT_LE(Flown("itemIcon_coin"), 10);

    // Waits for the health text to change, which happens when the hearts land; 48 frames at 60 a
    // second are 0.8 s.
    const int landed = FramesUntil([&] { return Totals()[0] == "12"; });
    EXPECT_EQ(landed, 48) << "0.8 s flights";
    EXPECT_EQ(Totals(), (std::vector<std::string>{"12", "600", "5"}));
    // The loop overwrites this with each coin, so it ends as the last coin in child order.
    const engine::Node* lastCoin = nullptr;
    for (engine::Node* child : Award().Children()) {
        if (child->Name().starts_with("itemIcon_")) {
            EXPECT_FALSE(child->ActiveSelf()) << "a landed icon is hidden";
            if (child->Name() == "itemIcon_coin") lastCoin = child;
        }
    }
    ASSERT_NE(lastCoin, nullptr);
    // Compares world positions, since the coin and the bar's icon have different parents.
    EXPECT_NEAR(lastCoin->Position().x, Award().Find("status_gold/Icon")->Position().x, 1e-3f);

    Frames(12);  // 0.2 s: every icon is at the top of its pulse
    for (const char* group : {"status_physicalStrength", "status_gold", "status_diamonds"}) {
        EXPECT_NEAR(IconScale(group), 1.5f, 1e-4f) << group;
    }
    // Together with the 12 frames above this makes 53 since the landing, one short of the 54 that
    // are 0.9 s, so the next frame must bring the continuation.
    Frames(41);
    EXPECT_EQ(continued, 0);
    Frames(1);
    EXPECT_EQ(continued, 1) << "0.9 s after the last coin landed";
    Seconds(2.0f);
    EXPECT_EQ(continued, 1);
}

TEST_F(AwardTest, TheContinuationWaitsForTheLastIconThatFlies) {
    struct Case {
        const char* name;
        RewardList rewards;
        int hearts;
        int diamonds;
        bool coins;
        int framesToContinuation;  // after the reply's frame
    };
    // The sums are slide-in, flight and final wait: 6 + 48 + 54 = 108 frames. Without rewards
    // there is no flight, which leaves 6 + 54 = 60.
    const std::vector<Case> cases = {
        {"hearts only: the third heart completes", {3, 0, 0}, 3, 0, false, 6 + 48 + 54},
        {"diamonds only", {0, 0, 2}, 0, 2, false, 6 + 48 + 54},
        {"nothing: right after the slide-in", {0, 0, 0}, 0, 0, false, 6 + 54},
        {"gold only", {0, 30, 0}, 0, 0, true, 6 + 48 + 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Renaming is enough to make Find("Award") miss the old popup, so Open creates a new one
        // instead of finding one already there.
        if (engine::Node* old = canvas->Find("Award")) old->SetName("used");  // a new popup per case
        continued = 0;
        SetRewards(c.rewards);
        Open();
        Reply("check_product", kTotals);
        Frames(6);
        EXPECT_EQ(Flown("itemIcon_heart"), c.hearts);
        EXPECT_EQ(Flown("itemIcon_diamond"), c.diamonds);
        EXPECT_EQ(Flown("itemIcon_coin") > 0, c.coins);
        // The 6 frames of the slide-in have already run, so they are added to those counted here.
        EXPECT_EQ(6 + FramesUntil([&] { return continued == 1; }), c.framesToContinuation);
        EXPECT_EQ(Totals(), (std::vector<std::string>{"12", "600", "5"}));
    }
}

TEST_F(AwardTest, AFailedTotalsRequestStillLeadsOnWithoutTheFlight) {
    struct Case {
        const char* name;
        std::function<void(engine::FakeHttpTransport&, size_t)> answer;
        bool toast;
        bool alert;
    };
    // A refusal gives a toast, a failed transfer or a server error gives the alert, and an
    // unreadable reply shows the player nothing. The continuation runs in each case.
    const std::vector<Case> cases = {
        {"refused", [](engine::FakeHttpTransport& f, size_t i) { f.Answer(i, 200, R"({"code":0,"msg":"稍后再试"})"); },
         true, false},
        {"network failure", [](engine::FakeHttpTransport& f, size_t i) { f.Fail(i); }, false, true},
        {"server error", [](engine::FakeHttpTransport& f, size_t i) { f.Answer(i, 500, "oops"); }, false, true},
        {"not JSON", [](engine::FakeHttpTransport& f, size_t i) { f.Answer(i, 200, "<html></html>"); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (engine::Node* child : canvas->Children()) World().Destroy(*child);
        Frames(1);
        // The checker's state is static and outlives the destroyed nodes, so it is reset by hand.
        NetMgr::CallBack::ResetProcessState();
        continued = 0;
        SetRewards({2, 100, 1});
        Open();
        // The transport keeps the requests of earlier cases, so the newest is the last one.
        c.answer(*fake, fake->Requests().size() - 1);
        Frames(1);
        EXPECT_EQ(continued, 1) << "the player is not left on the win screen";
        EXPECT_FALSE(Award().ActiveSelf());
        Frames(1);
        EXPECT_EQ(canvas->Find("toastMenu") != nullptr, c.toast);
        EXPECT_EQ(canvas->Find("Alert") != nullptr, c.alert);
        // Long enough for a wrongly started flight or a second continuation to show up.
        Seconds(2.0f);
        EXPECT_EQ(Flown("itemIcon_heart"), 0);
        EXPECT_EQ(continued, 1);
    }
}

TEST_F(AwardTest, ASecondCallWhileOpenDoesNothing) {
    SetRewards({1, 0, 0});
    Open();
    int second = 0;
    // The second call brings its own continuation, which must be dropped along with the call: no
    // second request, no second set of icons.
    AnimationMgr::SettlementAward(nullptr, kHealthSlot, kGoldSlot, kDiamondsSlot, [&] { ++second; });
    Frames(2);
    EXPECT_EQ(fake->Requests().size(), 1u);
    Reply("check_product", kTotals);
    // The whole run takes 108 frames, or 1.8 s, so 3 s is well past the continuation.
    Seconds(3.0f);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(Flown("itemIcon_heart"), 1);
}

}  // namespace
}  // namespace popups_test
