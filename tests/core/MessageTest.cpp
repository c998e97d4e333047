/*
 * Checks that a message addressed by object and method name waits for the next frame, even when
 * another thread sends it. The handler appends the frame number to the text, so the result also
 * shows when it was delivered.
 */
#include "tests/core/Recorder.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <thread>

using kesh::test::HeadlessWorld;
using kesh::test::Journal;
using kesh::test::Recorder;

TEST(Messages, AreDeliveredAtTheNextFrameBoundaryToTheNamedObject) {
    Journal j;  // outlives the world, whose teardown still writes to it
    HeadlessWorld hw;
    auto& bridge = hw.World().CreateRoot("WeChatModule").AddComponent<Recorder>(j, "wx");
    std::vector<std::string> got;
    bridge.AnswerMessage("wxCallback", [&](const std::string& text) {
        got.push_back(text + "@" + std::to_string(engine::Time::FrameCount()));
    });
    hw.Frames(1);
    // Native callbacks may arrive on another thread.
    std::thread native([] { engine::SendMessage("WeChatModule", "wxCallback", R"({"FuncName":"loginWx"})"); });
    // Joining first guarantees that the send has finished, so an empty list below means queued,
    // not late.
    native.join();
    engine::SendMessage("Nobody", "wxCallback", "x");
    EXPECT_TRUE(got.empty());
    hw.Frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], R"x({"FuncName":"loginWx"})x" "@2");
    EXPECT_TRUE(hw.Log().Contains("no receiver"));
}
