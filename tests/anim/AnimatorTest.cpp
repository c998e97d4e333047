/*
 * Checks the animator by stepping a headless world frame by frame and comparing clip time, events,
 * pose and state with values worked out by hand. One frame is 1/60 s, so 15 frames make 0.25 s of
 * clip at normal speed. Controllers come from JSON text, either parsed directly or loaded from a
 * resource folder made by the test. The fixture registers the components and keeps a pointer to
 * the event log of the node animated last, which the event tests read after running frames.
 */
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SpriteAtlas.h"
#include "platform/assets/Texture.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiComponents.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::Node;
using engine::Vec3;
using kesh::test::HeadlessWorld;
namespace anim = engine::anim;
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Answers the clip events the tests use, noting when each came.
struct EventLog : engine::Component, anim::AnimationEventReceiver {
    struct Entry {
        std::string method;
        int number;
        std::string text;
        int64_t frame;
    };
    // "mark" and "say" are only recorded, with the frame they came in. "hide" switches its own
    // node off in the middle of the animator's update, which is the hard case for clip playback.
    EventLog() {
        for (const char* method : {"mark", "say"}) {
            AnswerAnimationEvent(method, [this](const anim::AnimationEvent& e) {
                entries.push_back({e.method, e.intArgument, e.stringArgument, engine::Time::FrameCount()});
            });
        }
        AnswerAnimationEvent("hide", [this](const anim::AnimationEvent&) { GetNode().SetActive(false); });
    }
    // Keeps the firing order and the repeats, so a comparison with a list also catches an event
    // that fired twice.
    std::vector<int64_t> FramesOf(const std::string& method) const {
        std::vector<int64_t> out;
        for (const Entry& e : entries) {
            if (e.method == method) out.push_back(e.frame);
        }
        return out;
    }
    std::vector<Entry> entries;
};

// Returns null when parsing fails. It uses EXPECT because gtest's ASSERT macros return without a
// value and do not compile in a function that returns one.
std::shared_ptr<const anim::AnimatorController> Controller(const std::string& text) {
    std::string error;
    auto c = anim::AnimatorController::Parse(Json::parse(text), error);
    EXPECT_TRUE(c) << error;
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    // Component types must be registered before a tree names them, as the template test does with
    // "Animator".
    AnimatorTest() {
        engine::ui::RegisterComponents();
        anim::RegisterComponents();
    }

    // A node with an event log and an animator playing `controller`.
    anim::Animator& Animated(const std::string& controller, const std::string& name = "fx") {
        // The log pointer is overwritten here, so after a second call it refers to the newer node.
        // The node owns the log, and the pointer is good only while that node lives.
        Node& n = hw.World().CreateRoot(name);
        log = &n.AddComponent<EventLog>();
        anim::Animator& a = n.AddComponent<anim::Animator>();
        a.SetController(Controller(controller));
        return a;
    }

    // A resource folder of the test's own, searched first.
    fs::path ResourceRoot() {
        const fs::path root = hw.DataDir() / "res";
        fs::create_directories(root);
        engine::Resources::Get().AddRoot(root);
        return root;
    }

    HeadlessWorld hw;
    EventLog* log = nullptr;
};

// ---------------------------------------------------------------- events

TEST_F(AnimatorTest, EventsFireAtTheirClipTimesAsTheSpeedChanges) {
    // Event times are measured in clip time, so a change of speed moves the frame in which an
    // event comes but must neither skip nor repeat one.
    anim::Animator& a = Animated(R"({
        "states": [
            {"name": "Idle"},
            {"name": "Show", "length": 1.0, "events": [
                {"time": 0.0, "method": "mark", "int": 0},
                {"time": 0.25, "method": "mark", "int": 1},
                {"time": 0.5, "method": "say", "string": "half"},
                {"time": 0.81, "method": "mark", "int": 3}]}
        ]})");
    a.Play("Show");
    hw.Frames(15);  // clip 0.25
    a.SetSpeed(2.0f);
    hw.Frames(8);  // clip 0.25 + 8 x 2/60 = 0.517
    a.SetSpeed(0.0f);
    hw.Frames(60);  // frozen
    EXPECT_NEAR(a.StateTime(), 0.25f + 16.0f / 60.0f, 1e-4f);
    a.SetSpeed(1.0f);
    hw.Frames(30);

    ASSERT_EQ(log->entries.size(), 4u);
    // The mark at 0.25 s comes in frame 15. Eight frames at double speed bring the clip to 0.517
    // in frame 23, passing 0.5 on the way. After 60 frozen frames the mark at 0.81 still needs
    // 0.293 s, which is reached in the 18th frame, so it comes in frame 101.
    EXPECT_EQ(log->FramesOf("mark"), (std::vector<int64_t>{1, 15, 23 + 60 + 18}));
    EXPECT_EQ(log->FramesOf("say"), (std::vector<int64_t>{23}));
    EXPECT_EQ(log->entries[1].number, 1);
    EXPECT_EQ(log->entries[2].text, "half");
    EXPECT_EQ(log->entries[3].number, 3);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsEveryLoop) {
    anim::Animator& a = Animated(R"({
        "states": [{"name": "Spin", "length": 0.5, "loop": true, "events": [
            {"time": 0.0, "method": "mark"}, {"time": 0.25, "method": "say"}]}]})");
    // The 0.5 s clip takes 30 frames, so 60 frames end exactly on the second wrap. The mark at
    // time 0 therefore fires three times and the say at 0.25 only twice.
    hw.Frames(60);  // two loops from the default state, set up before frame 1
    // Each loop begins as the last one ends: in the frame that reaches 0.5 s and 1 s.
    EXPECT_EQ(log->FramesOf("mark"), (std::vector<int64_t>{1, 30, 60}));
    EXPECT_EQ(log->FramesOf("say"), (std::vector<int64_t>{15, 45}));
    EXPECT_EQ(a.CurrentState(), "Spin");
}

// An effect that hides itself when its clip ends goes back to its pool and plays again when reused.
TEST_F(AnimatorTest, ClipThatHidesItsNodeCanBeShownAndPlayedAgain) {
    anim::Animator& a = Animated(R"({
        "default": "Idle",
        "states": [
            {"name": "Idle", "loop": true, "length": 1},
            {"name": "Blast", "length": 0.3, "events": [{"time": 0.3, "method": "hide"}],
             "tracks": [{"property": "scale", "keys": [[0, 0], [0.3, 2]]}]}
        ]})");
    Node& fx = a.GetNode();
    a.Play("Blast");
    // 17 frames make 0.283 s, just short of the hide event at 0.3 s. The next frame reaches it.
    hw.Frames(17);
    EXPECT_TRUE(fx.ActiveSelf());
    hw.Frames(1);  // 0.3 s
    EXPECT_FALSE(fx.ActiveSelf());
    // The hide event and the last scale key share the time 0.3. The end pose must be applied even
    // though the node goes inactive in that same frame.
    EXPECT_NEAR(fx.LocalScale().x, 2.0f, 1e-4f);

    fx.SetActive(true);  // taken from the pool
    EXPECT_EQ(a.CurrentState(), "Idle");  // shown again: back in the default state
    // Played straight after showing, with no frame between. The restart of the default state must
    // already be over, or it would replace Blast with Idle.
    a.Play("Blast");
    hw.Frames(9);
    // Nine frames are 0.15 s, half of the clip, so the scale is half of 2. A clip resuming from
    // its old end would show 2 here.
    EXPECT_NEAR(fx.LocalScale().x, 1.0f, 1e-4f);
    hw.Frames(9);
    EXPECT_FALSE(fx.ActiveSelf());
}

TEST_F(AnimatorTest, EventWithoutReceiverWarnsOnce) {
    // This node has no event log, so nothing on it can answer the event.
    Node& n = hw.World().CreateRoot("bare");
    anim::Animator& a = n.AddComponent<anim::Animator>();
    a.SetController(Controller(R"({"states": [{"name": "Tick", "length": 0.1, "loop": true,
        "events": [{"time": 0.05, "method": "blockClearCall"}]}]})"));
    // One second holds ten loops of 0.1 s, so the event comes up ten times, and the log must still
    // mention it only once.
    hw.Frames(60);
    size_t warnings = 0;
    for (const auto& e : hw.Log().Entries()) {
        if (e.text.find("blockClearCall") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 1u);
}

// ---------------------------------------------------------------- pose

TEST_F(AnimatorTest, KeyframesSetNodeAndUiProperties) {
    const fs::path root = ResourceRoot();
    fs::create_directories(root / "Fx");
    ASSERT_TRUE(engine::Texture(4, 4).SavePng(root / "Fx" / "star.png"));

    Node& fx = hw.World().CreateRoot("fx");
    Node& star = fx.AddChild("star");
    auto& image = star.AddComponent<engine::ui::Image>();
    Node& glow = fx.AddChild("glow");
    glow.AddComponent<engine::ui::Image>();
    auto& glowGroup = glow.AddComponent<engine::ui::CanvasGroup>();
    anim::Animator& a = fx.AddComponent<anim::Animator>();
    // Each track names a child by path, or the animator's own node when it has none. A single
    // number for scale applies to all axes, and colors may be a list or a hex text.
    a.SetController(Controller(R"({"states": [{"name": "Pop", "length": 1, "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [1, [100, -50]]]},
        {"property": "rotation", "keys": [[0, 0], [0.5, 90]]},
        {"path": "star", "property": "scale", "keys": [[0, 1], [1, [3, 5, 1]]]},
        {"path": "star", "property": "color", "keys": [[0, [1, 0, 0, 1]], [1, "#0000ff80"]]},
        {"path": "star", "property": "active", "keys": [[0, true], [0.75, false]]},
        {"path": "star", "property": "sprite", "keys": [[0.5, "Fx/star"]]},
        {"path": "glow", "property": "alpha", "keys": [[0, 1], [1, 0]]}]}]})"));
    // The keys give only x and y, so the z set here must come through the animation unchanged.
    fx.SetLocalPosition({0, 0, 7});

    hw.Frames(30);  // 0.5 s
    EXPECT_NEAR(fx.LocalPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(fx.LocalPosition().y, -25.0f, 1e-3f);
    EXPECT_EQ(fx.LocalPosition().z, 7.0f);  // kept: the keys give x and y
    EXPECT_FLOAT_EQ(fx.LocalRotation(), 90.0f);
    // Halfway, x lies between 1 and 3 and y between 1 and 5, which gives 2 and 3. The plain 1 in
    // the first key stands for every axis.
    EXPECT_NEAR(star.LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(star.LocalScale().y, 3.0f, 1e-4f);
    EXPECT_NEAR(image.GetColor().r, 0.5f, 1e-4f);
    // The hex alpha 80 is 128/255, about 0.502, so halfway down from 1 it is about 0.751.
    EXPECT_NEAR(image.GetColor().a, (1.0f + 128.0f / 255.0f) / 2.0f, 1e-3f);
    EXPECT_NEAR(glowGroup.Alpha(), 0.5f, 1e-4f);  // a group takes the alpha rather than its image
    // The only sprite key lies at 0.5 s, exactly the time reached, so a key has to apply in the
    // frame that arrives at it.
    ASSERT_TRUE(image.GetSprite());
    EXPECT_EQ(image.GetSprite()->Size(), (engine::Vec2{4, 4}));
    // Active does not blend: it keeps the value of the last key passed, so it is still true at 0.5
    // s and turns false at 0.75 s.
    EXPECT_TRUE(star.ActiveSelf());
    hw.Frames(15);  // 0.75 s
    EXPECT_FALSE(star.ActiveSelf());
    // This brings the clock to 1.25 s, past the clip's end. The position holds the last key
    // instead of running on or jumping back.
    hw.Frames(30);
    EXPECT_EQ(fx.LocalPosition(), (Vec3{100, -50, 7}));  // the end pose stays
}

TEST_F(AnimatorTest, DisablingKeepsThePoseAndEnablingRestartsTheDefaultState) {
    anim::Animator& a = Animated(R"({"default": "Grow", "states": [
        {"name": "Grow", "length": 1, "tracks": [{"property": "scale", "keys": [[0, 0], [1, 1]]}]},
        {"name": "Shrink", "length": 1, "tracks": [{"property": "scale", "keys": [[0, 1], [1, 0]]}]}]})");
    Node& n = a.GetNode();
    hw.Frames(30);
    a.SetEnabled(false);
    hw.Frames(30);
    // The clip stopped at 0.5 s, and 30 frames while disabled neither advance it nor put back the
    // scale the node had before.
    EXPECT_NEAR(n.LocalScale().x, 0.5f, 1e-4f);

    a.SetEnabled(true);
    // Six frames after enabling, the scale is 0.1. Had the clip resumed where it stopped, it would
    // be 0.6.
    hw.Frames(6);
    EXPECT_EQ(a.CurrentState(), "Grow");
    EXPECT_NEAR(n.LocalScale().x, 0.1f, 1e-4f);

    a.SetEnabled(false);
    // The request made while disabled must win over the usual restart of the default state.
    // Starting halfway and running 0.1 s more leaves the clip at 0.6, so Shrink gives 1 - 0.6 =
    // 0.4, while Grow would give 0.1.
    a.Play("Shrink", 0.5f);  // played while off: kept for when it comes back
    a.SetEnabled(true);
    hw.Frames(6);
    EXPECT_EQ(a.CurrentState(), "Shrink");
    EXPECT_NEAR(n.LocalScale().x, 0.4f, 1e-4f);
}

// ---------------------------------------------------------------- parameters

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    // Transitions without a "from" apply in whatever state is playing: the steps below enter Bomb
    // from Red and Play from Bomb. "becomes" reacts to a change, "equals" and "less" to the value,
    // and a trigger is used up by the transition it causes.
    anim::Animator& a = Animated(R"({
        "parameters": [{"name": "isPlay", "type": "bool"}, {"name": "Stype", "type": "int", "default": 0},
                       {"name": "hit", "type": "trigger"}],
        "default": "Idle",
        "states": [
            {"name": "Idle", "length": 1, "loop": true},
            {"name": "Red", "length": 1, "loop": true},
            {"name": "Bomb", "length": 1, "loop": true},
            {"name": "Play", "length": 0.5, "next": "Idle"},
            {"name": "Hit", "length": 0.2}
        ],
        "transitions": [
            {"to": "Play", "when": [{"parameter": "isPlay", "becomes": true}]},
            {"to": "Red", "when": [{"parameter": "Stype", "equals": 1}]},
            {"to": "Bomb", "when": [{"parameter": "Stype", "less": 0}]},
            {"to": "Hit", "when": [{"parameter": "hit"}]},
            {"from": "Hit", "to": "Idle", "atEnd": true}
        ]})");
    struct Step {
        const char* action;
        int frames;
        const char* state;
        float time;  // clip seconds into it
    };
    // The rows form one continuous run, so each depends on the state and time left by the row
    // before. A frame that takes a transition leaves the new clip at 0. The 31 frames after the
    // restart are 0.517 s: Play ends at 0.5 s and the remaining 1/60 s carries over into Idle.
    const Step steps[] = {
        {"Stype=1", 1, "Red", 0.0f},
        {"", 30, "Red", 0.5f},  // a standing condition does not re-enter its state
        {"Stype=-1", 1, "Bomb", 0.0f},
        {"Stype=0;isPlay", 1, "Play", 0.0f},
        {"", 15, "Play", 0.25f},  // the bool stays true, but only its rise counts
        {"isPlay=false;isPlay", 1, "Play", 0.0f},  // false then true in one frame restarts it
        {"", 31, "Idle", 1.0f / 60.0f},  // the clip went on to Idle at 0.5 s
        {"hit", 1, "Hit", 0.0f},
        {"", 6, "Hit", 0.1f},  // the trigger was used up
        {"", 6, "Idle", 0.0f},  // the end of Hit leads on to Idle
    };
    for (const Step& s : steps) {
        // The action text is matched whole, so a new row with a new action needs its own branch
        // here. An empty action just lets frames pass.
        const std::string action = s.action;
        if (action == "Stype=1") a.SetInteger("Stype", 1);
        if (action == "Stype=-1") a.SetInteger("Stype", -1);
        if (action == "Stype=0;isPlay") {
            a.SetInteger("Stype", 0);
            a.SetBool("isPlay", true);
        }
        if (action == "isPlay=false;isPlay") {
            a.SetBool("isPlay", false);
            a.SetBool("isPlay", true);
        }
        if (action == "hit") a.SetTrigger("hit");
        hw.Frames(s.frames);
        EXPECT_EQ(a.CurrentState(), s.state) << "after " << action;
        EXPECT_NEAR(a.StateTime(), s.time, 1e-4f) << "after " << action;
    }
    // A transition does not reset the bool that caused it, in contrast to the trigger, so the
    // caller has to set it to false before the next rise can count.
    EXPECT_TRUE(a.GetBool("isPlay"));
    EXPECT_EQ(a.GetInteger("Stype"), 0);
}

// ---------------------------------------------------------------- controllers

TEST_F(AnimatorTest, TemplateNamesItsControllerByPathAndClonesKeepIt) {
    const fs::path root = ResourceRoot();
    fs::create_directories(root / "Fx");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the template asks for it. The template names the path without the .json ending.
    std::ofstream(root / "Fx" / "popController.json") << R"({"default": "Pop", "states": [
        {"name": "Pop", "length": 0.2, "tracks": [{"property": "scale", "keys": [[0, 0], [0.2, 1]]}]},
        {"name": "Gone", "length": 0.1}]})";
    const Json tree = Json::parse(R"({"name": "pop", "components": [
        {"type": "Animator", "controller": "Fx/popController", "speed": 2}]})");
    Node& pop = hw.World().Instantiate(tree, nullptr);
    auto* a = pop.GetComponent<anim::Animator>();
    ASSERT_TRUE(a);
    // No frame has run yet, so loading the tree must already have put the animator in its default
    // state.
    EXPECT_EQ(a->CurrentState(), "Pop");
    EXPECT_FLOAT_EQ(a->Speed(), 2.0f);
    // Six frames at double speed cover 0.2 s of clip, its full length, so the scale has reached 1.
    hw.Frames(6);  // 0.1 s at double speed
    EXPECT_NEAR(pop.LocalScale().x, 1.0f, 1e-4f);

    Node& copy = hw.World().Clone(pop, nullptr);
    auto* b = copy.GetComponent<anim::Animator>();
    ASSERT_TRUE(b);
    // Compares pointers: the clone holds the same controller object, which is shared and
    // read-only.
    EXPECT_EQ(b->Controller(), a->Controller());  // shared, not read again
    EXPECT_FLOAT_EQ(b->Speed(), 2.0f);
    // Playing a state on the clone works at once, which shows that sharing the controller does not
    // mean sharing the playback state.
    b->Play("Gone");
    hw.Frames(1);
    EXPECT_EQ(b->CurrentState(), "Gone");
}

// The complaint is only a fragment that must occur in the error, so the rest of the message can
// change without breaking the test.
struct BadController {
    const char* text;
    const char* complaint;
};

class BadControllers : public AnimatorTest, public ::testing::WithParamInterface<BadController> {};

TEST_P(BadControllers, AreRefusedWithAReason) {
    const BadController c = GetParam();
    std::string error;
    // Each text has to be valid JSON, because Json::parse throws on a syntax error. The refusal
    // then comes from the controller's own rules.
    EXPECT_FALSE(anim::AnimatorController::Parse(Json::parse(c.text), error));
    EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
}

// Each entry breaks one rule, so its fragment can be tied to that rule. The position entry gives a
// single number, which scale would accept, and the "is" entry uses a bool condition on an int
// parameter.
INSTANTIATE_TEST_SUITE_P(
    Anim, BadControllers,
    ::testing::Values(
        BadController{R"({"states": []})", "at least one state"},
        BadController{R"([1, 2])", "object"},
        BadController{R"({"states": [{"name": "A"}, {"name": "A"}]})", "defined twice"},
        BadController{R"({"states": [{"name": "A", "next": "B"}]})", "unknown state \"B\""},
        BadController{R"({"default": "Z", "states": [{"name": "A"}]})", "default state"},
        BadController{R"({"states": [{"name": "A", "tracks": [{"property": "wobble", "keys": [[0, 1]]}]}]})",
                      "state \"A\": unknown property"},
        BadController{R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": [[0, 1]]}]}]})",
                      "list of 2 to 3 numbers"},
        BadController{R"({"states": [{"name": "A", "events": [{"time": 1}]}]})", "needs a method"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"to": "A",
                         "when": [{"parameter": "missing", "is": true}]}]})", "unknown parameter"},
        BadController{R"({"parameters": [{"name": "n", "type": "int"}], "states": [{"name": "A"}],
                         "transitions": [{"to": "A", "when": [{"parameter": "n", "is": true}]}]})",
                      "needs equals"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "needs a condition"}));

// Converting a floating-point value outside the int range is undefined in C++, so such values are
// clamped to the nearest limit first.
TEST_F(AnimatorTest, IntsPastTheRangeSaturateInsteadOfAnUndefinedCast) {
    anim::Animator& a = Animated(R"({
        "parameters": [{"name": "big", "type": "int", "default": 1e300},
                       {"name": "small", "type": "int", "default": -18446744073709551615}],
        "states": [{"name": "A", "length": 1, "loop": true, "events": [{"time": 0, "method": "mark", "int": 4294967296}]},
                   {"name": "B", "length": 1, "loop": true}],
        "transitions": [{"to": "B", "when": [{"parameter": "big", "greater": 1e20}]}]})");
    EXPECT_EQ(a.GetInteger("big"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so a plain negative literal
    // would have a wider type.
    EXPECT_EQ(a.GetInteger("small"), -2147483647 - 1);
    hw.Frames(1);
    ASSERT_FALSE(log->entries.empty());
    // 4294967296 is 2 to the 32nd, which would wrap to 0 if only the low 32 bits were kept. The
    // clamped value is the largest int.
    EXPECT_EQ(log->entries[0].number, 2147483647);
    // Both the parameter and the bound of 1e20 are clamped to 2147483647, and a number is not
    // greater than itself, so the transition to B stays shut.
    EXPECT_EQ(a.CurrentState(), "A") << "greater than the saturated limit never holds";
    EXPECT_TRUE(hw.Log().Contains("animator controller \"default\""));
}

TEST_F(AnimatorTest, MissingOrBrokenControllerLeavesTheAnimatorIdle) {
    const fs::path root = ResourceRoot();
    std::ofstream(root / "broken.json") << "{ not json";
    // The first path has no file and the second has a file that is not JSON. Both must end in a
    // false return instead of an exception.
    for (const char* path : {"nowhere/at/all", "broken"}) {
        Node& n = hw.World().CreateRoot(path);
        anim::Animator& a = n.AddComponent<anim::Animator>();
        EXPECT_FALSE(a.LoadController(path));
        // Without a controller there are no states or parameters to look up, so these calls and
        // the frames after them must pass without effect and the state name stays empty.
        a.Play("Anything");
        a.SetBool("isPlay", true);
        hw.Frames(2);
        EXPECT_EQ(a.CurrentState(), "");
    }
    // At least one error for each of the two paths. The check allows more, because one failure may
    // be logged at several levels.
    EXPECT_GE(hw.Log().Count(engine::LogLevel::Error), 2u);
}

}  // namespace
