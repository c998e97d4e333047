/*
 * Opens alerts through AnimationMgr::OpenTip, runs simulated time and taps their buttons, then
 * checks the panel's scale, the texts, the callbacks and the node that hosts the alert. The
 * fixture's callbacks count into two members, so a test compares these counters after its presses.
 * Time matters: the opening lasts 0.8 s from the call, and the tests let it finish before they
 * press. The last test leaves the fixture's canvas behind and builds its own roots, to see which
 * one receives a popup.
 */
#include "foundation/AnimationMgr.h"
#include "foundation/common_alertTip.h"
#include "tests/popups/PopupFixture.h"

#include <vector>

namespace popups_test {
namespace {

class AlertTipTest : public PopupFixture {
protected:
    // The null host leaves the choice of parent to OpenTip, which ends at the fixture's Canvas.
    // Both callbacks capture the fixture, so they count into its members.
    void Open(bool isAlone, bool isJumpScene, const std::string& text = "内容") {
        AnimationMgr::OpenTip(nullptr, isAlone, isJumpScene, "标题", text, [this] { ++successes; },
                              [this] { ++failures; });
    }
    // Dereferences the result of Find, so an alert must already exist under canvas; Bg() has the
    // same precondition.
    engine::Node& Alert() { return *canvas->Find("Alert"); }
    engine::Node& Bg() { return *canvas->Find("Alert/BG"); }
    // The button may be a path below BG, as in "Button_twoButton/Button_confirm". The result tells
    // whether the tap landed, not whether a callback ran: a locked button still gives true.
    bool Press(const std::string& button) { return driver.Tap("Canvas/Alert/BG/" + button); }

    int successes = 0;
    int failures = 0;
};

TEST_F(AlertTipTest, ThePanelAppearsHalfASecondAfterTheCall) {
    Open(true, false);
    ASSERT_NE(canvas->Find("Alert"), nullptr);
    EXPECT_TRUE(Alert().ActiveSelf());
    EXPECT_EQ(TextAt(Bg(), "title"), "标题");
    EXPECT_EQ(TextAt(Bg(), "tipText"), "内容");
    struct Sample {
        float at;
        float scale;
    };
    float elapsed = 0.0f;
    for (const Sample s : std::vector<Sample>{{0.5f, 0.0f}, {0.6f, 0.55f}, {0.7f, 1.1f}, {0.75f, 1.05f}, {0.8f, 1.0f}}) {
        // Sample times count from the call, while Seconds advances by a span, so the difference is
        // run: from 0.5 to 0.6 it is 0.1 s.
        Seconds(s.at - elapsed);
        elapsed = s.at;
        EXPECT_NEAR(Bg().LocalScale().x, s.scale, 1e-4f) << "at " << s.at << " s";
    }
}

// A jump-scene alert stays up after its success button and ignores further presses, so repeated
// taps in a row must still count one success. Cancel closes either kind as long as nothing was
// confirmed before.
TEST_F(AlertTipTest, ButtonsFollowTheKindOfAlert) {
    struct Case {
        const char* name;
        bool isAlone;
        bool isJumpScene;
        std::vector<std::string> presses;
        int successes;
        int failures;
        bool staysOnScreen;
    };
    const std::vector<Case> cases = {
        {"one button closes", true, false, {"Button_oneButton"}, 1, 0, false},
        {"one button, jump scene: locks after the first press", true, true,
         {"Button_oneButton", "Button_oneButton"}, 1, 0, true},
        {"confirm closes", false, false, {"Button_twoButton/Button_confirm"}, 1, 0, false},
        {"cancel closes", false, false, {"Button_twoButton/Button_cancel"}, 0, 1, false},
        {"jump scene: confirm locks, cancel then does nothing", false, true,
         {"Button_twoButton/Button_confirm", "Button_twoButton/Button_confirm", "Button_twoButton/Button_cancel"}, 1, 0,
         true},
        {"jump scene: cancel still closes", false, true, {"Button_twoButton/Button_cancel"}, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A locked alert from the previous row would still be on screen, so it is destroyed and a
        // frame passes before the next one opens.
        if (engine::Node* old = canvas->Find("Alert")) World().Destroy(*old);  // a fresh alert per case
        Frames(1);
        successes = failures = 0;
        Open(c.isAlone, c.isJumpScene);
        // The button groups are checked before any time passes: the call itself must set them, not
        // the end of the opening.
        EXPECT_EQ(Bg().Find("Button_oneButton")->ActiveSelf(), c.isAlone);
        EXPECT_EQ(Bg().Find("Button_twoButton")->ActiveSelf(), !c.isAlone);
        Seconds(0.8f);
        for (const std::string& press : c.presses) {
            EXPECT_TRUE(Press(press)) << press;
        }
        // Longer than the close, which takes 0.2 s, so an alert that closes is inactive by the
        // time it is checked.
        Seconds(0.25f);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(Alert().ActiveSelf(), c.staysOnScreen);
    }
}

// The second call differs from the first in kind, title, text and callbacks, so anything left over
// from the first alert shows up in one of the checks.
TEST_F(AlertTipTest, ReopeningWhileShownReplacesEverythingAndRestartsTheOpening) {
    Open(false, false, "first");
    Seconds(0.8f);
    int replaced = 0;
    AnimationMgr::OpenTip(nullptr, true, false, "second title", "second", [&] { ++replaced; }, nullptr);
    EXPECT_EQ(canvas->Find("Alert")->GetComponent<common_alertTip>(), Alert().GetComponent<common_alertTip>());
    EXPECT_EQ(canvas->ChildCount(), 1u) << "one alert per host";
    EXPECT_EQ(TextAt(Bg(), "tipText"), "second");
    EXPECT_TRUE(Bg().Find("Button_oneButton")->ActiveSelf());
    EXPECT_FALSE(Bg().Find("Button_twoButton")->ActiveSelf());
    // Counted from the second call. Had the first opening simply gone on, the scale would be 1
    // here instead of 0.
    Seconds(0.5f);
    EXPECT_NEAR(Bg().LocalScale().x, 0.0f, 1e-4f) << "the opening starts again from scale 0";
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Bg().LocalScale().x, 1.0f);
    Press("Button_oneButton");
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(successes, 0) << "the first alert's callbacks are gone";
}

// The first close has about 0.1 s left when the second alert opens. Waiting 1 s passes both the
// moment when that close would have hidden the panel and the 0.8 s of the new opening.
TEST_F(AlertTipTest, OpeningDuringTheCloseKeepsTheNewAlertUp) {
    Open(true, false, "first");
    Seconds(0.8f);
    Press("Button_oneButton");
    Seconds(0.1f);  // half way through the close
    Open(true, false, "second");
    Seconds(1.0f);
    EXPECT_TRUE(Alert().ActiveSelf()) << "the old close must not hide the new alert";
    EXPECT_FLOAT_EQ(Bg().LocalScale().x, 1.0f);
    EXPECT_EQ(TextAt(Bg(), "tipText"), "second");
}

TEST_F(AlertTipTest, AHostIsTheGivenNodeThenTopCanvasThenCanvas) {
    struct Case {
        const char* name;
        bool topCanvas;
        bool canvas;
        bool given;
        const char* host;  // nullptr: nothing is shown
    };
    const std::vector<Case> cases = {
        {"only Canvas", false, true, false, "Canvas"},
        {"TopCanvas before Canvas", true, true, false, "TopCanvas"},
        {"a given node wins over both", true, true, true, "Panel"},
        {"no host", false, false, false, nullptr},
    };
    // Each operation is paired with the name of the child it creates under its host, which is what
    // the check below looks for.
    const std::vector<std::pair<const char*, std::function<void(engine::Node*)>>> operations = {
        {"toastMenu", [](engine::Node* host) { AnimationMgr::ToastTip(host, "hi"); }},
        {"Alert", [](engine::Node* host) { AnimationMgr::OpenTip(host, true, false, "t", "s", nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        for (const auto& [child, operation] : operations) {
            SCOPED_TRACE(std::string(c.name) + ", " + child);
            // Destroys the fixture's Canvas as well, so canvas must not be used from here on; the
            // checks go through World().Roots().
            for (engine::Node* root : World().Roots()) World().Destroy(*root);
            Frames(1);
            auto make = [&](const char* name) -> engine::Node& { return MakeCanvas(name, 0); };
            if (c.canvas) make("Canvas");
            if (c.topCanvas) make("TopCanvas");
            // The given node is a root like the others, so the loop over the roots covers it too.
            engine::Node* given = c.given ? &make("Panel") : nullptr;
            operation(given);
            Frames(1);
            for (engine::Node* root : World().Roots()) {
                // Every root is checked, so a popup in the wrong host fails as well as a missing
                // one. The null test comes first because a row without a host has no name to
                // compare.
                const bool expected = c.host && root->Name() == c.host;
                EXPECT_EQ(root->Find(child) != nullptr, expected) << root->Name();
            }
        }
    }
}

}  // namespace
}  // namespace popups_test
