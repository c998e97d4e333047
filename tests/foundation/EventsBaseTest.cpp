/*
 * Pins down the rules of the event channel: how listeners are added, removed and called, and what
 * becomes of those that fail or die. The channel keeps one slot per number of payload values, and
 * a slot is bound to the payload type of its first listener until it is empty. Listeners append to
 * one shared list, from which the tests read who was called and in what order. Refusals and
 * failures reach the log and not the caller, so the tests read that as well.
 */
#include "foundation/EventsBase.h"

#include "platform/core/Node.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Quon::Kesh::EventsBase;

struct Record {
    int code = 0;
    std::string msg;
};

// Listeners that write what they saw into one shared call list.
struct Listener {
    // Borrowed from the test, so the list has to outlive every listener that points to it.
    std::vector<std::string>* calls;
    std::string name;
    void OnNone() { calls->push_back(name); }
    void OnText(const std::string& text) { calls->push_back(name + ":" + text); }
    void OnRecord(Record r) { calls->push_back(name + ":" + std::to_string(r.code) + r.msg); }
    // Takes five values, the fullest slot used here. The sum makes each number count: 1, 2, 3, 4
    // and "!" are written as 10!.
    void OnFive(int a, int b, int c, int d, std::string e) {
        calls->push_back(name + ":" + std::to_string(a + b + c + d) + e);
    }
    void Fail() {
        // Noted before the throw, so the list shows that the listener was reached.
        calls->push_back(name);
        throw std::runtime_error("listener " + name + " broke");
    }
};

class EventsBaseTest : public ::testing::Test {
protected:
    // The log entries that the tests look for are written only while this switch is on.
    void SetUp() override { Quon::Kesh::Debug::showLog = true; }

    kesh::test::HeadlessWorld world;
    std::vector<std::string> calls;
    Listener a{&calls, "A"};
    Listener b{&calls, "B"};
    EventsBase channel;
};

TEST_F(EventsBaseTest, RegistrationsFollowTheDuplicateRule) {
    enum Op { OnA, OnB, OffA, OffB };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        std::vector<std::string> expected;
        bool refusedDuplicate;
    };
    // The duplicate check applies only while the listener is alone in its slot: A, A is refused,
    // but A, B, A registers A twice. Off then takes the later one and leaves A, B; taking the
    // first would leave B, A.
    const std::vector<Case> cases = {
        {"a sole listener added twice is refused", {OnA, OnA}, {"A"}, true},
        {"beside others a listener is added again", {OnA, OnB, OnA}, {"A", "B", "A"}, false},
        {"off removes the last registration", {OnA, OnB, OnA, OffA}, {"A", "B"}, false},
        {"off of a listener not there changes nothing", {OnA, OffB}, {"A"}, false},
        {"the last off empties the slot", {OnA, OffA, OnB}, {"B"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh channel for each case. The log and the call list belong to the fixture and have
        // to be cleared by hand.
        EventsBase bus;
        world.Log().Clear();
        calls.clear();
        for (Op op : c.ops) {
            if (op == OnA) bus.On(&a, &Listener::OnNone);
            if (op == OnB) bus.On(&b, &Listener::OnNone);
            if (op == OffA) bus.Off(&a, &Listener::OnNone);
            if (op == OffB) bus.Off(&b, &Listener::OnNone);
        }
        bus.Emit();
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(world.Log().Contains("尝试为事件 添加相同的委托!"), c.refusedDuplicate);
    }
}

TEST_F(EventsBaseTest, ASlotIsBoundToItsFirstListenerTypeUntilEmpty) {
    channel.On(&a, &Listener::OnRecord);
    channel.On(&b, &Listener::OnText);  // refused: slot 1 carries records
    EXPECT_TRUE(world.Log().Contains("添加不同类型的委托"));

    channel.Emit(Record{7, "x"});
    EXPECT_EQ(calls, (std::vector<std::string>{"A:7x"}));

    channel.Off(&b, &Listener::OnText);  // another type: silently nothing
    channel.Emit(Record{8, ""});
    EXPECT_EQ(calls.back(), "A:8");

    // Removing the last record listener frees the slot from its type, so the text listener refused
    // above is now accepted.
    channel.Off(&a, &Listener::OnRecord);
    channel.On(&b, &Listener::OnText);
    calls.clear();
    channel.Emit("ok");  // a literal travels as std::string
    EXPECT_EQ(calls, (std::vector<std::string>{"B:ok"}));
}

TEST_F(EventsBaseTest, RaisesThatReachNoListenerCallNobody) {
    channel.On(&a, &Listener::OnText);
    channel.On(&b, &Listener::OnFive);

    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* log;
    };
    // The number of values picks the slot. No value and two values meet empty slots, while 42
    // meets the text listener in slot 1 and fails on its type, hence the different message.
    const std::vector<Case> cases = {
        {"no payload while only slots 1 and 5 hold listeners", [&] { channel.Emit(); },
         "Emit Event error Delegate is null !~"},
        {"a payload of another type", [&] { channel.Emit(42); }, "广播事件错误：事件对应委托具有不同的类型"},
        {"two values on an empty slot", [&] { channel.Emit(1, 2); }, "Emit Event error Delegate is null !~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Log().Clear();
        c.raise();
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(world.Log().Contains(c.log));
    }

    // The fruitless raises left the registrations alone: the matching payload still reaches B.
    channel.Emit(1, 2, 3, 4, std::string("!"));
    EXPECT_EQ(calls, (std::vector<std::string>{"B:10!"}));
}

TEST_F(EventsBaseTest, AFailingListenerNeverStopsTheOthers) {
    Listener failing{&calls, "F"};
    channel.On(&failing, &Listener::Fail);
    channel.On(&a, &Listener::OnNone);

    // The second round shows that a listener which threw stays registered and keeps its place.
    for (int raise = 0; raise < 2; ++raise) channel.Emit();

    EXPECT_EQ(calls, (std::vector<std::string>{"F", "A", "F", "A"}));
    // The text of the exception ends up in the log, and Emit returns normally.
    EXPECT_TRUE(world.Log().Contains("listener F broke"));
}

TEST_F(EventsBaseTest, ChangesDuringARaiseApplyFromTheNextRaise) {
    // This callback removes B while the raise that will call B is still running. That raise works
    // through the listeners it started with, so B is heard once more and is missing only from the
    // second raise.
    EventsBase::EventCallBack<> removeB([&] {
        calls.push_back("A");
        channel.Off(&b, &Listener::OnNone);
    });
    channel.On(removeB);
    channel.On(&b, &Listener::OnNone);

    channel.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    calls.clear();
    channel.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventsBaseTest, CallablesAreEqualOnlyToTheirCopies) {
    // Both callables have the same signature and do much the same, so only their identity tells
    // them apart. Whoever wants to remove one later has to keep it, or a copy of it, for Off.
    EventsBase::EventCallBack<int> first([&](int v) { calls.push_back("first" + std::to_string(v)); });
    EventsBase::EventCallBack<int> second([&](int v) { calls.push_back("second" + std::to_string(v)); });
    channel.On(first);
    channel.On(second);
    channel.Off(first);
    channel.Emit(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"second1"}));
}

// A component that listens, then dies without unsubscribing.
class ShareButton : public engine::Component {
public:
    // Static, because the test reads it after the component is gone.
    static inline int heard = 0;
    void OnShare(const std::string&) { ++heard; }
};

TEST_F(EventsBaseTest, AListenerWhoseComponentIsGoneFailsCleanly) {
    engine::Node& node = world.World().CreateRoot("share");
    auto& button = node.AddComponent<ShareButton>();
    channel.On(&button, &ShareButton::OnShare);
    channel.On(&a, &Listener::OnText);
    ShareButton::heard = 0;

    world.World().Destroy(node);
    // Runs a frame so that the destruction has been carried out before the raise.
    world.Frames(1);
    channel.Emit("done");

    EXPECT_EQ(ShareButton::heard, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:done"}));
    // The dead listener is reported in the log, while A in the same slot still hears the event.
    EXPECT_TRUE(world.Log().Contains("missing object"));
}

// An engine object that listens; built in place, so a second one can take the
// first one's address exactly as the allocator would hand it out again.
struct Hearer : engine::Object {
    Hearer(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
    std::vector<std::string>* calls;
    std::string name;
    void OnText(const std::string& text) { calls->push_back(name + ":" + text); }
};

TEST_F(EventsBaseTest, ANewObjectAtADeadListenersAddressIsHeardInItsOwnRight) {
    // A plain byte array promises no alignment beyond 1, so the alignment of Hearer has to be
    // asked for before one is built in it.
    alignas(Hearer) unsigned char storage[sizeof(Hearer)];
    auto* dead = new (storage) Hearer(&calls, "dead");
    channel.On(dead, &Hearer::OnText);
    // Ends the object but keeps its storage, which lets the next placement new use the same
    // address.
    dead->~Hearer();  // gone without unsubscribing
    auto* reborn = new (storage) Hearer(&calls, "new");
    ASSERT_EQ(static_cast<void*>(reborn), static_cast<void*>(dead));

    // Address and method equal those of the dead registration. Comparing by these alone would
    // refuse the new object as a duplicate.
    channel.On(reborn, &Hearer::OnText);
    channel.Emit("hi");
    EXPECT_EQ(calls, (std::vector<std::string>{"new:hi"}));
    EXPECT_FALSE(world.Log().Contains("尝试为事件 添加相同的委托!"));

    // Removes the only live listener. The raise after it finds the slot empty, so the dead
    // registration is no longer in it either.
    channel.Off(reborn, &Hearer::OnText);
    world.Log().Clear();
    channel.Emit("again");
    EXPECT_EQ(calls, (std::vector<std::string>{"new:hi"})) << "nothing of the dead one is left to call";
    EXPECT_TRUE(world.Log().Contains("Emit Event error Delegate is null !~"));
    // Placement new has no matching delete, so the destructor is called by hand.
    reborn->~Hearer();
}

TEST_F(EventsBaseTest, ASlotLeftOnlyWithDeadListenersTakesAnyTypeAgain) {
    auto hearer = std::make_unique<Hearer>(&calls, "dead");
    channel.On(hearer.get(), &Hearer::OnText);
    hearer.reset();
    // The slot was bound to text by a listener that is now dead. A living one would have this
    // registration refused, but a dead one no longer holds the type.
    channel.On(&a, &Listener::OnRecord);  // another type of the same arity
    channel.Emit(Record{7, "ok"});
    EXPECT_EQ(calls, (std::vector<std::string>{"A:7ok"}));
    EXPECT_TRUE(world.Log().Contains("missing object"));
}

}  // namespace
