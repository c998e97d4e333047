/*
 * Covers the small foundation helpers: the switched log, conversion from text to numbers, epoch
 * seconds, click binding, canvas scaling, the build channel and the scene singleton. Tests that
 * need nodes create a HeadlessWorld of their own, so each starts with a scene that holds only what
 * it adds. Debug::showLog is static and outlives a test, so those that turn it on turn it off
 * again.
 */
#include "foundation/Channel.h"
#include "foundation/Common.h"
#include "foundation/Debug.h"
#include "foundation/SingleTemplate.h"

#include "platform/core/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace {

using Quon::Kesh::Common;
using Quon::Kesh::Debug;

TEST(DebugTest, WritesOnlyWhileTheSwitchIsOn) {
    engine::LogCapture log;
    // The switch has to be off at the start, or the two quiet calls below would prove nothing.
    ASSERT_FALSE(Debug::showLog);
    Debug::Log("quiet");
    Debug::LogError(42);
    EXPECT_TRUE(log.Entries().empty());

    kesh::test::HeadlessWorld world;
    engine::Node& node = world.World().CreateRoot("Kesh_Net");
    Debug::showLog = true;
    Debug::Log(1.5);
    // A node passed along adds its name in brackets after the text.
    Debug::LogError(std::string("broken"), &node);
    Debug::showLog = false;
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.Entries()[0].text, "1.5");
    EXPECT_EQ(log.Entries()[1].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Entries()[1].text, "broken (Kesh_Net)");
}

TEST(CommonTest, StringToIntIsLenientAboutSpaceAndSignOnly) {
    EXPECT_EQ(Common::StringToInt(" 12 "), 12);
    EXPECT_EQ(Common::StringToInt("-7"), -7);
    EXPECT_EQ(Common::StringToInt("+7"), 7);
    // A number too large for an int raises invalid_argument here too, whereas NumberMgr::GetNewInt
    // raises out_of_range for it.
    for (const char* bad : {"1.5", "", "12a", "99999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Common::StringToInt(bad), std::invalid_argument);
    }

    // The switch governs only the log entry; the exception comes with it on or off.
    Debug::showLog = true;
    engine::LogCapture log;
    EXPECT_ANY_THROW(Common::StringToInt("x1"));
    Debug::showLog = false;
    EXPECT_TRUE(log.Contains("StringToInt err string =x1"));
}

TEST(CommonTest, StringToFloatReadsDecimalText) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {{"1.5", 1.5f}, {" -0.25 ", -0.25f}, {"+3", 3.0f}, {".5", 0.5f}, {"1e3", 1000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(Common::StringToFloat(c.text), c.value);
    }
    // The C library conversions accept nan and inf, but these are refused here. 1e99 is well
    // formed yet far above the largest float, about 3.4e38, and counts as bad text too.
    for (const char* bad : {"", "abc", "1.5x", "nan", "inf", "--1", "1e99"}) {
        SCOPED_TRACE(bad);
        // Written out with try and catch because EXPECT_THROW does not look at the message, which
        // has to end with the refused text.
        try {
            Common::StringToFloat(bad);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string("StringToFloat 转换数据异常!~ numString=") + bad);
        }
    }
}

TEST(CommonTest, UniversalTimeSecondCountsWholeSecondsSinceTheEpoch) {
    using namespace std::chrono;
    // One day is 86400 seconds, so the expected value is 86401. The 999 milliseconds added below
    // are cut off and not rounded up.
    const system_clock::time_point secondDay = system_clock::time_point(days(1) + seconds(1));
    EXPECT_EQ(Common::UniversalTimeSecond(secondDay), 86401);
    EXPECT_EQ(Common::UniversalTimeSecond(secondDay + milliseconds(999)), 86401);
    const int64_t now = Common::UniversalTimeSecond();
    // The real clock keeps moving, so only a lower bound can be checked.
    EXPECT_GT(now, 1700000000);
}

TEST(CommonTest, BindTouchAddsOneHandlerPerCall) {
    kesh::test::HeadlessWorld world;
    engine::Node& node = world.World().CreateRoot("Button_old");
    std::vector<std::string> clicked;
    Common::BindTouch(&node, [&](engine::Node& n) { clicked.push_back(n.Name()); });
    // The second call renames the node and adds its handler to the Button that is already there.
    // The first handler reads the name at the press, so it reports the new one as well.
    Common::BindTouch(&node, "Button_close", [&](engine::Node& n) { clicked.push_back("again " + n.Name()); });
    // A null node is accepted and nothing is bound.
    Common::BindTouch(nullptr, "Nothing", [&](engine::Node&) { clicked.push_back("null"); });

    auto buttons = node.GetComponents<engine::ui::Button>();
    ASSERT_EQ(buttons.size(), 1u);
    buttons[0]->Press();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Button_close", "again Button_close"}));
}

TEST(CommonTest, AdaptationScreenCanvasFitsTallScreensByWidth) {
    struct Case {
        int width, height;
        float match;
    };
    // The limit lies close to 16:9, which is 1.7778. 1920/1080 is exactly that and matches by
    // height (1), while 1334/750 is 1.7787, just taller, and already matches by width (0).
    const Case cases[] = {{1080, 1920, 1.0f}, {1080, 2340, 0.0f}, {1536, 2048, 1.0f}, {750, 1334, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        kesh::test::HeadlessWorld world;
        world.World().GetScreen() = {c.width, c.height};
        engine::Node& canvas = world.World().CreateRoot("Canvas");
        auto& scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
        // Starts between the two possible results, so either of them shows that the value was
        // really set.
        scaler.SetMatchWidthOrHeight(0.5f);
        Common::AdaptationScreenCanvas(&canvas);
        EXPECT_EQ(scaler.MatchWidthOrHeight(), c.match);
    }
    kesh::test::HeadlessWorld world;
    Common::AdaptationScreenCanvas(&world.World().CreateRoot("Plain"));  // no scaler: nothing
    Common::AdaptationScreenCanvas(nullptr);
}

TEST(ChannelTest, ThisBuildIsTheKuaibaoReleaseBuild) {
    EXPECT_EQ(Quon::Kesh::Channel::NowChannelNumber(), 6);
    EXPECT_TRUE(Quon::Kesh::Channel::isRelease());
    EXPECT_FALSE(Quon::Kesh::Channel::isEditor());
}

namespace sound {
// Placed in a namespace on purpose for the checks below: the node is named after the bare class,
// while the log gives the qualified name.
class AudioManager : public SingleTemplate<AudioManager> {};
}  // namespace sound

TEST(SingleTemplateTest, MakesOnePersistentInstanceWhenTheSceneHasNone) {
    kesh::test::HeadlessWorld world;
    sound::AudioManager* made = sound::AudioManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetNode().Name(), "AudioManager");
    EXPECT_TRUE(made->GetNode().IsPersistent());
    EXPECT_EQ(sound::AudioManager::Instance(), made);
    EXPECT_EQ(world.World().FindComponents<sound::AudioManager>().size(), 1u);

    // Instance may not go on handing out the destroyed object. Once the frame has run, it has to
    // make a new one.
    world.World().Destroy(made->GetNode());
    world.Frames(1);
    sound::AudioManager* again = sound::AudioManager::Instance();
    ASSERT_NE(again, nullptr);
    // A live handle is checked and not a different address, because the new object may be given
    // the old one's memory.
    EXPECT_NE(again->Handle(), nullptr);
    EXPECT_EQ(world.World().FindComponents<sound::AudioManager>().size(), 1u);
}

TEST(SingleTemplateTest, ReportsItsTwoConflicts) {
    {
        kesh::test::HeadlessWorld world;
        auto& first = world.World().CreateRoot("one").AddComponent<sound::AudioManager>();
        world.World().CreateRoot("two").AddComponent<sound::AudioManager>();
        // With two in the scene the first one is still returned, and the surplus is only logged.
        EXPECT_EQ(sound::AudioManager::Instance(), &first);
        EXPECT_TRUE(world.Log().Contains("场景中的单例脚本数量 > 1:"));
        EXPECT_TRUE(world.Log().Contains("sound::AudioManager"));
    }
    {
        kesh::test::HeadlessWorld world;
        // A node that bears the name but lacks the component blocks creation. Instance then
        // returns null and adds nothing, so callers have to be ready for null.
        world.World().CreateRoot("AudioManager");
        EXPECT_EQ(sound::AudioManager::Instance(), nullptr);
        EXPECT_TRUE(world.Log().Contains("场景中已存在单例脚本所挂载的游戏物体:AudioManager"));
        EXPECT_EQ(world.World().FindComponents<sound::AudioManager>().size(), 0u);
    }
}

}  // namespace
