/*
 * Checks the script language in two stages: Parse turns text into commands or an error with its
 * file and line, and Step then carries the commands out against a world and a driver. RunScript
 * joins the two by calling Step once before each frame, so timeouts run on the world's virtual
 * clock. FakeDriver answers for the screen and records what was typed, shot and printed for the
 * tests to compare. Error texts are compared word for word, so a change of wording in the runner
 * has to be repeated here.
 */
#include "app/ScriptRunner.h"

#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <map>

using kesh::app::ScriptDriver;
using kesh::app::ScriptRunner;
using kesh::test::HeadlessWorld;

namespace {

// Places every node at its world position and reads its name as its text
// unless `texts` holds another for that name.
class FakeDriver : public ScriptDriver {
public:
    // The screen point equals the node's x and y, so a node placed at (100, 200) is tapped at
    // exactly (100, 200).
    std::optional<engine::Vec2> ScreenPoint(engine::Node& node) override { return node.Position().xy(); }
    // The entry is looked up at the time of the call, so a test can change a node's text while a
    // script is waiting on it.
    std::optional<std::string> TextOf(engine::Node& node) override {
        const auto it = texts.find(node.Name());
        return it != texts.end() ? it->second : node.Name();
    }
    bool Type(engine::Node& node, const std::string& text) override {
        typed.push_back(node.Name() + "=" + text);
        return true;
    }
    bool Screenshot(const std::string& file, std::string&) override {
        shots.push_back(file);
        return true;
    }
    void Print(const std::string& text) override { printed += text; }
    std::vector<std::string> typed, shots;
    std::string printed;
    std::map<std::string, std::string> texts;
};

// Runs the script frame by frame as the app does; returns the final status.
ScriptRunner::Status RunScript(HeadlessWorld& hw, FakeDriver& driver, const std::string& text,
                               std::string* error = nullptr, int maxFrames = 2000) {
    std::string parseError;
    // A script that does not parse is reported here and returns Failed with *error left alone;
    // tests of parse errors therefore call Parse themselves.
    auto runner = ScriptRunner::Parse(text, parseError);
    EXPECT_TRUE(runner) << parseError;
    if (!runner) return ScriptRunner::Status::Failed;
    for (int i = 0; i < maxFrames; ++i) {
        const auto status = runner->Step(hw.World(), driver);
        // Quit ends the loop whatever status Step reports, so a script can stop with commands
        // still ahead of it.
        if (status != ScriptRunner::Status::Running || runner->QuitRequested()) {
            if (error) *error = runner->Error();
            return status;
        }
        hw.Frames(1);
    }
    // Out of frames: Running tells the caller that the script neither finished nor failed. The
    // default 2000 frames are about 33 seconds at 60 frames a second.
    return ScriptRunner::Status::Running;
}

}  // namespace

TEST(ScriptRunner, ParseRejectsUnknownCommandsAndWrongArgumentCounts) {
    struct Case {
        const char* text;
        const char* error;  // nullptr: parses
    };
    // type takes the rest of the line as its text, so 张三 李四 is one argument and not one too many.
    // A command with an optional argument gives its range in the error, as in 1-2.
    const Case cases[] = {
        {"# only a comment\n\nframes 3\n", nullptr},
        {"type */Input 张三 李四\n", nullptr},
        {"jump high\n", "script:1: unknown command \"jump\""},
        {"frames\n", "script:1: \"frames\" takes 1 argument(s)"},
        {"frames 1\ndrag A 1\n", "script:2: \"drag\" takes 3 argument(s)"},
        {"wait-scene Hall 5 extra\n", "script:1: \"wait-scene\" takes 1-2 argument(s)"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto runner = ScriptRunner::Parse(c.text, error);
        if (c.error) {
            EXPECT_FALSE(runner) << c.text;
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_TRUE(runner) << c.text << error;
        }
    }
}

TEST(ScriptRunner, DrivesTapsDragsTypingAndExpectations) {
    HeadlessWorld hw;
    FakeDriver driver;
    hw.World().RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("Canvas").AddChild("hallMenu"); });
    engine::Node& button = hw.World().CreateRoot("Canvas").AddChild("Button_start");
    button.SetLocalPosition({100, 200});
    hw.World().CreateRoot("Form").AddChild("Input");
    std::vector<engine::PointerEvent> seen;
    // Copies the pointer events out during the Input phase of each frame, so those of the tap and
    // of the drag end up in one list in order.
    hw.World().AddSystem(engine::Phase::Input, [&] {
        for (const auto& e : hw.World().GetInput().PointerEvents()) seen.push_back(e);
    });
    const auto status = RunScript(hw, driver, R"(
        tap Canvas/Button_start
        drag */Button_start 0 -120
        type Form/Input 张三 丰
        expect-text Canvas/Button_start Button_start
        screenshot shot.png
        seconds 0.5
        quit
        frames 1000
    )");
    EXPECT_EQ(status, ScriptRunner::Status::Finished);
    // Two events for the tap and at least two for the drag. The moves in between are not counted,
    // so the drag may use any number of steps.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].action, engine::PointerAction::Down);
    EXPECT_EQ(seen[0].position, engine::Vec2(100, 200));
    EXPECT_EQ(seen[1].action, engine::PointerAction::Up);
    EXPECT_EQ(seen.back().action, engine::PointerAction::Up);
    // The drag distance is added to the node's screen point: 200 - 120 = 80.
    EXPECT_EQ(seen.back().position, engine::Vec2(100, 80)) << "a negative DY pulls up";
    EXPECT_EQ(driver.typed, std::vector<std::string>{"Input=张三 丰"});
    EXPECT_EQ(driver.shots, std::vector<std::string>{"shot.png"});
    // The wait takes 0.5 s, while the 1000 frames after quit would need over 16 s at 60 frames a
    // second, so a run past quit shows up here.
    EXPECT_LT(hw.World().GetClock().unscaledTime, 2.0) << "quit stops the script";
}

TEST(ScriptRunner, FailedExpectationsAndTimeoutsSayWhatWentWrong) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The timeouts of 0.2 and 0.5 s are virtual time, 12 and 30 frames. In the 准备 好了 case the
    // space splits the text, so 好了 is taken for the timeout. That is found when the command runs,
    // not by Parse, because RunScript takes its error from the runner.
    const Case cases[] = {
        {"expect-text Canvas/Title Welcome\n", "script:1 (expect-text): expected \"Welcome\" but Canvas/Title shows \"Title\""},
        {"tap Canvas/Missing\n", "script:1 (tap): no active node at Canvas/Missing"},
        {"frames 2\nwait-scene Hall 0.5\n", "script:2 (wait-scene): scene Hall did not load in time (scene is )"},
        {"wait-node */Nowhere 0.2\n", "script:1 (wait-node): node */Nowhere did not appear in time"},
        {"expect-scene Hall\n", "script:1 (expect-scene): expected scene Hall but the scene is "},
        {"wait-gone Canvas/Title 0.2\n", "script:1 (wait-gone): node Canvas/Title is still there"},
        {"wait-text Canvas/Title Ready 0.2\n", "script:1 (wait-text): expected \"Ready\" in time but Canvas/Title shows \"Title\""},
        {"wait-text Canvas/Gone Ready 0.2\n", "script:1 (wait-text): expected \"Ready\" in time but Canvas/Gone is not there"},
        {"wait-text Canvas/Title 准备 好了\n", "script:1 (wait-text): bad timeout 好了 (quote a text with spaces)"},
        {"match3-bot draw */winMenu 1\n", "script:1 (match3-bot): plays to \"win\" or to \"lose\""},
        {"match3-board\n", "script:1 (match3-board): no match-3 board"},
        {"match3-bot win */winMenu 0.2\n",
         "script:1 (match3-bot): node */winMenu did not appear in time (no move was played)"},
        {"dump Canvas/Nowhere\n", "script:1 (dump): no active node at Canvas/Nowhere"},
    };
    for (const Case& c : cases) {
        HeadlessWorld hw;
        FakeDriver driver;
        hw.World().CreateRoot("Canvas").AddChild("Title");
        std::string error;
        EXPECT_EQ(RunScript(hw, driver, c.script, &error), ScriptRunner::Status::Failed) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptRunner, WaitSceneFollowsABackgroundLoad) {
    HeadlessWorld hw;
    FakeDriver driver;
    hw.World().RegisterScene("Hall", [](engine::World& w) { w.CreateRoot("Canvas").AddChild("hallMenu"); });
    // The load is only started here; the script has to wait for it while RunScript advances the
    // frames.
    hw.World().LoadSceneAsync("Hall");
    EXPECT_EQ(RunScript(hw, driver, "wait-scene Hall 1\nwait-node Canvas/hallMenu\nexpect-scene Hall\n"),
              ScriptRunner::Status::Finished);
}

namespace {

// Writes the application events it hears, in order.
class AppEvents : public engine::Component {
public:
    // Borrowed from the test and not checked for null, so it must be set before the first event
    // arrives.
    std::vector<std::string>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused ? "pause" : "unpause"); }
    void OnApplicationFocus(bool focused) override { heard->push_back(focused ? "focus" : "blur"); }
};

}  // namespace

TEST(ScriptRunner, PauseAndResumeSendTheAppToTheBackgroundAndBack) {
    HeadlessWorld hw;
    FakeDriver driver;
    std::vector<std::string> heard;
    hw.World().CreateRoot("listener").AddComponent<AppEvents>().heard = &heard;
    EXPECT_EQ(RunScript(hw, driver, "frames 1\npause\nframes 2\nresume\nframes 1\n"), ScriptRunner::Status::Finished);
    // The order is mirrored: focus is lost before the pause and comes back after the unpause.
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "unpause", "focus"}));
}

TEST(ScriptRunner, QuotedArgumentsKeepTheirSpaces) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* line;
        Args args;
    };
    // A quote opens a quoted argument only at its start; inside, spaces are kept and a backslash
    // lets a quote or a backslash through. Arguments stay strings here, even numbers such as -40,
    // and .PNG passes because the extension check ignores case.
    const Case cases[] = {
        {R"(tap "*/Scroll View/Button")", {"*/Scroll View/Button"}},
        {R"(drag "Canvas/Scroll View" 0 -40)", {"Canvas/Scroll View", "0", "-40"}},
        {R"(expect-text "*/Scroll View/Label" "two  spaces")", {"*/Scroll View/Label", "two  spaces"}},
        {R"(type */Input 张三 "李四")", {"*/Input", "张三 \"李四\""}},  // unquoted text is taken as written
        {R"(type */Input "  padded ")", {"*/Input", "  padded "}},
        {R"(expect-text */Say "say \"hi\" \\ ok")", {"*/Say", R"(say "hi" \ ok)"}},
        {R"(expect-text */Empty "")", {"*/Empty", ""}},
        {R"(wait-text "*/Top Bar/Gold" "1 200" 3)", {"*/Top Bar/Gold", "1 200", "3"}},
        {R"(wait-gone */a"b)", {"*/a\"b"}},  // a quote inside a word is a plain character
        {"dump", {}},
        {R"(dump "Canvas/Scroll View")", {"Canvas/Scroll View"}},
        {"screenshot out/Login.PNG", {"out/Login.PNG"}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto runner = ScriptRunner::Parse(c.line, error);
        ASSERT_TRUE(runner) << c.line << ": " << error;
        ASSERT_EQ(runner->Commands().size(), 1u) << c.line;
        EXPECT_EQ(runner->Commands()[0].args, c.args) << c.line;
    }
}

TEST(ScriptRunner, BadQuotesAndScreenshotNamesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"frames 1\ntap \"*/Scroll View\n", "login.txt:2: a quote is not closed"},
        {"tap \"Canvas\"/Button\n", "login.txt:1: a closing quote must end its argument"},
        {"expect-text */Label \"a b\" c\n", "login.txt:1: nothing may follow the quoted text"},
        {"tap \"*/Scroll View\" extra\n", "login.txt:1: \"tap\" takes 1 argument(s)"},
        {"wait-text */Gold 1 2 3\n", "login.txt:1: \"wait-text\" takes 2-3 argument(s)"},
        {"dump A B\n", "login.txt:1: \"dump\" takes 0-1 argument(s)"},
        {"screenshot login.jpg\n", "login.txt:1: screenshot writes PNG only: login.jpg must end in .png"},
        {"screenshot .png\n", "login.txt:1: screenshot writes PNG only: .png must end in .png"},
        {"# set-up\n\nscreenshot shots/login\n", "login.txt:3: screenshot writes PNG only: shots/login must end in .png"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptRunner::Parse(c.text, error, "login.txt")) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptRunner, RunTimeFailuresNameTheScriptFile) {
    HeadlessWorld hw;
    FakeDriver driver;
    std::string parseError;
    auto runner = ScriptRunner::Parse("frames 1\n\ntap Canvas/Missing\n", parseError, "tests/e2e/hall/x.txt");
    ASSERT_TRUE(runner) << parseError;
    ScriptRunner::Status status = ScriptRunner::Status::Running;
    // The limit keeps a runner that gets stuck from hanging the test; one frame and a failing tap
    // need far fewer than ten.
    for (int i = 0; i < 10 && status == ScriptRunner::Status::Running; ++i) {
        status = runner->Step(hw.World(), driver);
        hw.Frames(1);
    }
    EXPECT_EQ(status, ScriptRunner::Status::Failed);
    EXPECT_EQ(runner->Error(), "tests/e2e/hall/x.txt:3 (tap): no active node at Canvas/Missing");
}

// A node that changes a while after the script starts: the waits must follow
// it frame by frame on the virtual clock and stop waiting as soon as it does.
TEST(ScriptRunner, WaitGoneAndWaitTextFollowChangesOverTime) {
    struct Case {
        const char* script;
        ScriptRunner::Status status;
    };
    // The change comes at 1 s, so a 2 s limit sees it and a 0.5 s limit does not. In the second
    // case both changes happen together, so 0.1 s is enough for the wait-gone that follows. In the
    // last one both conditions hold from the start, and a timeout of 0 still has to look once
    // before giving up.
    const Case cases[] = {
        {"wait-gone \"Canvas/Busy Cover\" 2\nexpect-text Canvas/Title Ready\n", ScriptRunner::Status::Finished},
        {"wait-text Canvas/Title Ready 2\nwait-gone \"Canvas/Busy Cover\" 0.1\n", ScriptRunner::Status::Finished},
        {"wait-gone \"Canvas/Busy Cover\" 0.5\n", ScriptRunner::Status::Failed},  // it leaves at 1 s
        {"wait-text Canvas/Title Ready 0.5\n", ScriptRunner::Status::Failed},
        {"wait-text Canvas/Title Title\nwait-node \"Canvas/Busy Cover\" 0\n", ScriptRunner::Status::Finished},
    };
    for (const Case& c : cases) {
        HeadlessWorld hw;
        FakeDriver driver;
        engine::Node& canvas = hw.World().CreateRoot("Canvas");
        engine::Node& cover = canvas.AddChild("Busy Cover");
        canvas.AddChild("Title");
        bool done = false;
        hw.World().AddSystem(engine::Phase::Input, [&] {
            if (done || hw.World().GetClock().unscaledTime < 1.0) return;
            done = true;
            // Switching the node off is enough for wait-gone; the node itself stays in the tree.
            cover.SetActive(false);
            driver.texts["Title"] = "Ready";
        });
        std::string error;
        EXPECT_EQ(RunScript(hw, driver, c.script, &error), c.status) << c.script << error;
        if (c.status == ScriptRunner::Status::Finished) {
            // The change at 1.0 s leaves 0.2 s, about 12 frames, for the runner to notice it; a
            // wait that used up its 2 s would fail here.
            EXPECT_LT(hw.World().GetClock().unscaledTime, 1.2) << c.script << "waited past the change";
        }
    }
}

TEST(ScriptRunner, DumpPrintsTheTreeWithActiveFlags) {
    HeadlessWorld hw;
    FakeDriver driver;
    engine::Node& canvas = hw.World().CreateRoot("Canvas");
    engine::Node& scroll = canvas.AddChild("Scroll View");
    scroll.AddChild("Viewport").AddChild("Content");
    engine::Node& hidden = canvas.AddChild("Alert");
    hidden.AddChild("BG").AddChild("title");
    // Alert has a child and a grandchild, yet the dump says 1 hidden: under an inactive node only
    // direct children are counted, and none are listed.
    hidden.SetActive(false);
    hw.World().CreateRoot("Main Camera");
    // With a path the dump starts at that node without indent; without one it prints the roots in
    // the order they were created.
    EXPECT_EQ(RunScript(hw, driver, "dump \"Canvas/Scroll View\"\ndump\n"), ScriptRunner::Status::Finished);
    EXPECT_EQ(driver.printed,
              "Scroll View [on]\n"
              "  Viewport [on]\n"
              "    Content [on]\n"
              "Canvas [on]\n"
              "  Scroll View [on]\n"
              "    Viewport [on]\n"
              "      Content [on]\n"
              "  Alert [off] (1 hidden)\n"
              "Main Camera [on]\n");
}
