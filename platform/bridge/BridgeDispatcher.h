#pragma once
// Work the native side finishes later (an SDK login, a listener call) runs on
// the main thread at the start of the next frame, in the input phase, each
// step guarded. One per world.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {
class World;
}

namespace engine::bridge {

class BridgeDispatcher {
public:
    explicit BridgeDispatcher(World& world);  // adds its system to that world
    ~BridgeDispatcher();

    static BridgeDispatcher& Current();

    // Safe from any thread; runs at the next frame (never during this call).
    void Post(std::function<void()> step);
    size_t Pending() const;

private:
    void Drain();

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine::bridge
