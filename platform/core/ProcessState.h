#pragma once
// Process-wide state: statics of managers, caches and channels that live as
// long as the process. Each holder registers how to go back to what a new
// process starts with, next to where its state is defined (a header's static
// fields register in that header, a source file's statics in that file), so
// nothing has to list the holders. Only tests call ResetAll: the product never
// resets its process state.
//
//   class LevelDataMgr {
//       static void Reset();
//       static inline const engine::ProcessState::Registration reset_{"LevelDataMgr", &Reset};
//   };

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ProcessState {
public:
    // One registered reset, kept for the life of this object (a static for
    // process-wide holders, a member for holders that come and go).
    class Registration {
    public:
        Registration(std::string name, std::function<void()> reset);
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        uint64_t id_;
    };

    // Runs every registered reset in registration order. A failing reset is
    // logged and the others still run.
    static void ResetAll();
    // The holders' names, in registration order.
    static std::vector<std::string> Names();
};

}  // namespace engine
