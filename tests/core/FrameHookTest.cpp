/*
 * Checks that a component gets only the per-frame calls its type overrides, whether it is added by
 * type or by registered name. Small component types override different sets of hooks and count
 * their calls into a struct owned by the test. A table pairs each way of adding one with the hook
 * mask expected of it, and every row runs in a fresh world.
 */
#include "platform/core/ComponentRegistry.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using engine::Component;
using engine::kFixedUpdateHook;
using engine::kLateUpdateHook;
using engine::kUpdateHook;
using kesh::test::HeadlessWorld;

namespace {

struct Calls {
    int update = 0, fixed = 0, late = 0;
};

class Counting : public Component {
public:
    // Set this before a frame runs: the counting hooks below dereference it without a null check.
    Calls* calls = nullptr;
};

// Start is not a per-frame hook, so overriding it alone must leave the mask at 0.
class NoHooks : public Counting {
public:
    void Start() override {}
};

class UpdateOnly : public Counting {
public:
    void Update(float) override { ++calls->update; }
};

class FixedOnly : public Counting {
public:
    void FixedUpdate(float) override { ++calls->fixed; }
};

class LateOnly : public Counting {
public:
    void LateUpdate(float) override { ++calls->late; }
};

// The override sits in a middle class; the leaf adds only a start hook.
class InheritsUpdate : public UpdateOnly {
public:
    void Start() override {}
};

class AllHooks : public Counting {
public:
    void Update(float) override { ++calls->update; }
    void FixedUpdate(float) override { ++calls->fixed; }
    void LateUpdate(float) override { ++calls->late; }
};

// hooks is the exact mask that FrameHooks() must report, built by OR-ing the hook bits, with 0 for
// none.
struct HookCase {
    std::string name;
    std::function<Counting&(engine::Node&)> add;
    unsigned hooks;
};

template <typename T>
std::function<Counting&(engine::Node&)> Adds() {
    return [](engine::Node& n) -> Counting& { return n.AddComponent<T>(); };
}

// The name is captured by value because the factory runs after the argument is gone. The cast to a
// reference throws std::bad_cast if the name creates something that is not a Counting.
std::function<Counting&(engine::Node&)> AddsByName(const std::string& name) {
    return [name](engine::Node& n) -> Counting& { return dynamic_cast<Counting&>(*n.AddComponentByName(name)); };
}

}  // namespace

TEST(FrameHooks, OnlyTheHooksATypeOverridesAreCalled) {
    engine::ComponentRegistry::Register<LateOnly>("FrameHookTestLateOnly");
    engine::ComponentRegistry::Register<NoHooks>("FrameHookTestNoHooks");
    const HookCase cases[] = {
        {"none", Adds<NoHooks>(), 0},
        {"update", Adds<UpdateOnly>(), kUpdateHook},
        {"fixed", Adds<FixedOnly>(), kFixedUpdateHook},
        {"late", Adds<LateOnly>(), kLateUpdateHook},
        {"inherited update", Adds<InheritsUpdate>(), kUpdateHook},
        {"all", Adds<AllHooks>(), kUpdateHook | kFixedUpdateHook | kLateUpdateHook},
        {"late by name", AddsByName("FrameHookTestLateOnly"), kLateUpdateHook},
        {"none by name", AddsByName("FrameHookTestNoHooks"), 0},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld hw;
        Calls calls;
        Counting& comp = c.add(hw.World().CreateRoot("n"));
        comp.calls = &calls;
        hw.Frames(3);
        EXPECT_EQ(comp.FrameHooks(), c.hooks);
        // Comparing two bools tests both directions. For the "late" row the update bit is 0, so
        // calls.update must be 0, while calls.late must be above 0.
        EXPECT_EQ(calls.update > 0, (c.hooks & kUpdateHook) != 0);
        EXPECT_EQ(calls.fixed > 0, (c.hooks & kFixedUpdateHook) != 0);
        EXPECT_EQ(calls.late > 0, (c.hooks & kLateUpdateHook) != 0);
    }
}

TEST(FrameHooks, AComponentReenabledWithHooksIsUpdatedAgain) {
    HeadlessWorld hw;
    Calls calls;
    auto& comp = hw.World().CreateRoot("n").AddComponent<UpdateOnly>();
    comp.calls = &calls;
    hw.Frames(2);
    // The two disabled frames must add nothing, so the count stays at 2 and then reaches 4 after
    // two more enabled frames.
    comp.SetEnabled(false);
    hw.Frames(2);
    EXPECT_EQ(calls.update, 2);
    comp.SetEnabled(true);
    hw.Frames(2);
    EXPECT_EQ(calls.update, 4);
}
