#include "app/ScriptRunner.h"

#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using kesh::app::ScriptDriver;
using kesh::app::ScriptRunner;
using kesh::test::HeadlessWorld;

namespace {

// Places every node at its world position and reads its name as its text.
class FakeDriver : public ScriptDriver {
public:
    std::optional<engine::Vec2> ScreenPoint(engine::Node& node) override { return node.Position().xy(); }
    std::optional<std::string> TextOf(engine::Node& node) override { return node.Name(); }
    bool Type(engine::Node& node, const std::string& text) override {
        typed.push_back(node.Name() + "=" + text);
        return true;
    }
    bool Screenshot(const std::string& file, std::string&) override {
        shots.push_back(file);
        return true;
    }
    std::vector<std::string> typed, shots;
};

// Runs the script frame by frame as the app does; returns the final status.
ScriptRunner::Status RunScript(HeadlessWorld& hw, FakeDriver& driver, const std::string& text,
                               std::string* error = nullptr, int maxFrames = 2000) {
    std::string parseError;
    auto runner = ScriptRunner::Parse(text, parseError);
    EXPECT_TRUE(runner) << parseError;
    if (!runner) return ScriptRunner::Status::Failed;
    for (int i = 0; i < maxFrames; ++i) {
        const auto status = runner->Step(hw.World(), driver);
        if (status != ScriptRunner::Status::Running || runner->QuitRequested()) {
            if (error) *error = runner->Error();
            return status;
        }
        hw.Frames(1);
    }
    return ScriptRunner::Status::Running;
}

}  // namespace

TEST(ScriptRunner, ParseRejectsUnknownCommandsAndWrongArgumentCounts) {
    struct Case {
        const char* text;
        const char* error;  // nullptr: parses
    };
    const Case cases[] = {
        {"# only a comment\n\nframes 3\n", nullptr},
        {"type */Input 张三 李四\n", nullptr},
        {"jump high\n", "line 1: unknown command \"jump\""},
        {"frames\n", "line 1: \"frames\" takes 1 argument(s)"},
        {"frames 1\ndrag A 1\n", "line 2: \"drag\" takes 3 argument(s)"},
        {"wait-scene Hall 5 extra\n", "line 1: \"wait-scene\" takes 1-2 argument(s)"},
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
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[0].action, engine::PointerAction::Down);
    EXPECT_EQ(seen[0].position, engine::Vec2(100, 200));
    EXPECT_EQ(seen[1].action, engine::PointerAction::Up);
    EXPECT_EQ(seen.back().action, engine::PointerAction::Up);
    EXPECT_EQ(seen.back().position, engine::Vec2(100, 80)) << "a negative DY pulls up";
    EXPECT_EQ(driver.typed, std::vector<std::string>{"Input=张三 丰"});
    EXPECT_EQ(driver.shots, std::vector<std::string>{"shot.png"});
    EXPECT_LT(hw.World().GetClock().unscaledTime, 2.0) << "quit stops the script";
}

TEST(ScriptRunner, FailedExpectationsAndTimeoutsSayWhatWentWrong) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"expect-text Canvas/Title Welcome\n", "script line 1 (expect-text): expected \"Welcome\" but Canvas/Title shows \"Title\""},
        {"tap Canvas/Missing\n", "script line 1 (tap): no active node at Canvas/Missing"},
        {"frames 2\nwait-scene Hall 0.5\n", "script line 2 (wait-scene): scene Hall did not load in time (scene is )"},
        {"wait-node */Nowhere 0.2\n", "script line 1 (wait-node): node */Nowhere did not appear in time"},
        {"expect-scene Hall\n", "script line 1 (expect-scene): expected scene Hall but the scene is "},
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
    hw.World().LoadSceneAsync("Hall");
    EXPECT_EQ(RunScript(hw, driver, "wait-scene Hall 1\nwait-node Canvas/hallMenu\nexpect-scene Hall\n"),
              ScriptRunner::Status::Finished);
}

namespace {

// Writes the application events it hears, in order.
class AppEvents : public engine::Component {
public:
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
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "unpause", "focus"}));
}
