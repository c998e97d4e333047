// The one registry of process-wide state that every test starts from.

#include "platform/core/ProcessState.h"

#include "platform/core/Log.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::ProcessState;

TEST(ProcessStateTest, ResetsRunInOrderPastAFailureAndOnlyWhileRegistered) {
    // Declared before the registrations because their lambdas refer to it, so it outlives them.
    std::vector<std::string> ran;
    ProcessState::Registration first{"first", [&] { ran.push_back("first"); }};
    // Notes itself before throwing, so the list shows both that it ran and that "last" still had
    // its turn.
    ProcessState::Registration broken{"broken", [&] {
        ran.push_back("broken");
        throw std::runtime_error("cannot reset");
    }};
    auto gone = std::make_unique<ProcessState::Registration>("gone", [&] { ran.push_back("gone"); });
    ProcessState::Registration last{"last", [&] { ran.push_back("last"); }};
    // Ending the registration before the pass removes it from the resets and from Names().
    gone.reset();

    engine::LogCapture log;
    ProcessState::ResetAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "broken", "last"}));
    EXPECT_TRUE(log.Contains("process state reset of broken: cannot reset"));
    const auto names = ProcessState::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "gone"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "last"), 1);
}

TEST(ProcessStateTest, AResetThatEndsAnotherRegistrationSkipsIt) {
    std::vector<std::string> ran;
    // Declared ahead of ender, whose lambda captures it, but filled after ender, so its turn comes
    // second. By then ender has destroyed it, so ResetAll must cope with entries that disappear
    // during its own pass.
    std::unique_ptr<ProcessState::Registration> later;
    ProcessState::Registration ender{"ender", [&] {
        ran.push_back("ender");
        later.reset();
    }};
    later = std::make_unique<ProcessState::Registration>("later", [&] { ran.push_back("later"); });
    ProcessState::ResetAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"ender"}));
}

TEST(ProcessStateTest, TheHeadlessWorldResetsWhenItStartsAndWhenItEnds) {
    int resets = 0;
    // Registered outside the inner block so that it is still there when the world ends: 1 reset
    // inside the block, 2 after it.
    ProcessState::Registration counter{"counter", [&] { ++resets; }};
    {
        kesh::test::HeadlessWorld hw;
        EXPECT_EQ(resets, 1);
    }
    EXPECT_EQ(resets, 2);
}

}  // namespace
