/*
 * Exercises the device services for browser, clipboard, haptics and device information without
 * touching the real machine. Each test builds its own headless world, acts through the services'
 * shared instances or static calls, and reads back what they recorded. Time and input move only
 * when the world runs frames, which is how the tests fix the moment of a pulse or a key press.
 */
#include "platform/services/DeviceBrowser.h"
#include "platform/services/DeviceClipboard.h"
#include "platform/services/DeviceHaptics.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/Settings.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using kesh::test::HeadlessWorld;

TEST(DeviceBrowser, OpensOnlyHttpAndHttpsAddresses) {
    HeadlessWorld hw;
    ASSERT_EQ(DeviceBrowser::GetMode(), DeviceBrowser::Mode::Record);  // tests never start a browser
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://weixin.qq.com/", true},
        {"http://127.0.0.1:8080/pay?order=P1&sign=a%20b", true},
        {"HTTPS://Example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https:///path-only", false},
        {"http://example.com/a b", false},
        {"http://example.com/\n--x", false},
        {"", false},
        {"ftp://example.com/pkg.apk", false},
    };
    // Collects the accepted addresses in order and as written, so the final comparison also
    // catches a refused address that was recorded or one whose capitals were changed.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceBrowser::Current().OpenUrl(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(DeviceBrowser::Current().Opened(), expected);
}

TEST(DeviceClipboard, KeepsTextHeadlessAndUsesTheSystemHooksWhenSet) {
    HeadlessWorld hw;
    DeviceClipboard& clipboard = DeviceClipboard::Current();
    clipboard.SetText("https://mail.example/链接");
    EXPECT_EQ(clipboard.Text(), "https://mail.example/链接");

    std::string system;
    // The hooks hold references to the local string, so they have to be cleared before this test
    // ends.
    DeviceClipboard::SetSystemHooks([&] { return system; }, [&](const std::string& t) { system = t; });
    clipboard.SetText("copied");
    EXPECT_EQ(system, "copied");
    system = "from another app";
    EXPECT_EQ(clipboard.Text(), "from another app");
    DeviceClipboard::SetSystemHooks({}, {});
    // Text set while the hooks were active was kept in the clipboard's own copy too; text that
    // came from the system was only read through and did not replace it.
    EXPECT_EQ(clipboard.Text(), "copied");
}

TEST(DeviceHaptics, RecordsEveryPresetWithItsTime) {
    HeadlessWorld hw;
    DeviceHaptics& haptics = DeviceHaptics::Current();
    haptics.Play(HapticPreset::HeavyImpact);
    // Six frames make 0.1 seconds, so a frame lasts 1/60 of a second; that gives the second pulse
    // its expected time.
    hw.Frames(6);
    haptics.Play(HapticPreset::Rigid);
    haptics.Play(HapticPreset::Medium);
    haptics.Play(HapticPreset::Warning);
    haptics.PlayEmphasis(0.75f, 1.5f);
    haptics.Play(HapticPreset::Stop);
    const auto& pulses = haptics.Pulses();
    // Must stop on a wrong count: the loop runs over pulses but also indexes order, which has six
    // entries.
    ASSERT_EQ(pulses.size(), 6u);
    const HapticPreset order[] = {HapticPreset::HeavyImpact, HapticPreset::Rigid,    HapticPreset::Medium,
                                  HapticPreset::Warning,     HapticPreset::Emphasis, HapticPreset::Stop};
    for (size_t i = 0; i < pulses.size(); ++i) EXPECT_EQ(pulses[i].preset, order[i]) << HapticPresetName(order[i]);
    EXPECT_DOUBLE_EQ(pulses[0].time, 0.0);
    EXPECT_NEAR(pulses[1].time, 0.1, 1e-6);
    EXPECT_FLOAT_EQ(pulses[4].amplitude, 0.75f);
    EXPECT_FLOAT_EQ(pulses[4].frequency, 1.0f);  // clamped to the device's range
}

TEST(DeviceInfo, ModelAndPlatformComeFromSettings) {
    HeadlessWorld hw;
    EXPECT_EQ(DeviceInfo::Model(), "desktop");
    // With nothing set, the platform counts as Android even though the model reads "desktop".
    EXPECT_TRUE(DeviceInfo::IsAndroid());
    Settings::Set("/device/platform", "iOS");
    Settings::Set("/device/model", "iPhone14,2");
    EXPECT_TRUE(DeviceInfo::IsApple());
    EXPECT_EQ(DeviceInfo::Model(), "iPhone14,2");

    EXPECT_FALSE(DeviceInfo::BackPressed());
    // A press shows up after the next frame and lasts for that frame only, so code that polls
    // BackPressed once a frame sees it once.
    hw.World().GetInput().PressBack();
    hw.Frames(1);
    EXPECT_TRUE(DeviceInfo::BackPressed());
    hw.Frames(1);
    EXPECT_FALSE(DeviceInfo::BackPressed());
}
