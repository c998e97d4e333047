/*
 * Collects steps under a mutex and runs them in the world's input phase, in the order they were
 * posted.
 */
#include "platform/bridge/BridgeDispatcher.h"

#include "platform/core/Guard.h"
#include "platform/core/World.h"

namespace engine::bridge {

BridgeDispatcher::BridgeDispatcher(World& world) {
    world.AddSystem(Phase::Input, [this] { Drain(); });
}

BridgeDispatcher::~BridgeDispatcher() = default;

BridgeDispatcher& BridgeDispatcher::Current() { return World::Current().Service<BridgeDispatcher>(); }

void BridgeDispatcher::Post(std::function<void()> step) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(step));
}

size_t BridgeDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void BridgeDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue and running it unlocked lets a step call Post without
        // deadlocking; what it posts waits for the next drain.
        batch.swap(queue_);
    }
    for (auto& step : batch) Guard("bridge callback", step);
}

}  // namespace engine::bridge
