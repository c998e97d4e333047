/*
 * Checks which world is current as several are created and then destroyed in different orders.
 * Each case holds three worlds in a vector and resets them in place, so an index keeps meaning the
 * same world. After each reset, the index of the current world must equal the highest one still
 * alive.
 */
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Three worlds made in order 0, 1, 2, then destroyed in the case's order:
// after each destruction the current world is the newest one still alive.
struct StackCase {
    std::string name;
    std::vector<int> destroyOrder;
};

// Asks HasCurrent first because Current throws when there is no world. The -1 matches
// NewestAlive's result for an empty set, so the two also agree after the last reset.
int IndexOfCurrent(const std::vector<std::unique_ptr<engine::World>>& worlds) {
    if (!engine::World::HasCurrent()) return -1;
    for (size_t i = 0; i < worlds.size(); ++i) {
        if (worlds[i].get() == &engine::World::Current()) return static_cast<int>(i);
    }
    return -2;  // a world that no longer exists
}

int NewestAlive(const std::vector<std::unique_ptr<engine::World>>& worlds) {
    for (int i = static_cast<int>(worlds.size()) - 1; i >= 0; --i) {
        if (worlds[static_cast<size_t>(i)]) return i;
    }
    return -1;
}

}  // namespace

TEST(WorldStack, CurrentIsTheNewestWorldAliveWhateverOrderTheyEndIn) {
    // In "oldest then newest" the current index goes from 2 to 2, then 1, then -1.
    const StackCase cases[] = {
        {"creation order", {0, 1, 2}},
        {"reverse order", {2, 1, 0}},
        {"middle first", {1, 0, 2}},
        {"oldest then newest", {0, 2, 1}},
    };
    // A world left over from elsewhere would make the final HasCurrent checks fail.
    ASSERT_FALSE(engine::World::HasCurrent());
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<engine::World>> worlds;
        for (int i = 0; i < 3; ++i) worlds.push_back(std::make_unique<engine::World>());
        EXPECT_EQ(IndexOfCurrent(worlds), 2);
        for (int index : c.destroyOrder) {
            worlds[static_cast<size_t>(index)].reset();
            EXPECT_EQ(IndexOfCurrent(worlds), NewestAlive(worlds)) << "after destroying world " << index;
        }
        EXPECT_FALSE(engine::World::HasCurrent());
        EXPECT_THROW(engine::World::Current(), engine::MissingObject);
    }
}
