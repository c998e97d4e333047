#include "platform/core/ProcessState.h"

#include "platform/core/Guard.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct Entry {
    uint64_t id;
    std::string name;
    std::function<void()> reset;
};

struct Registry {
    uint64_t nextId = 1;
    std::vector<Entry> entries;
};

// Built on first use, so holders may register during static initialisation
// in any order, and it outlives every static that registered.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

ProcessState::Registration::Registration(std::string name, std::function<void()> reset) {
    Registry& registry = TheRegistry();
    id_ = registry.nextId++;
    registry.entries.push_back({id_, std::move(name), std::move(reset)});
}

ProcessState::Registration::~Registration() {
    auto& entries = TheRegistry().entries;
    std::erase_if(entries, [this](const Entry& e) { return e.id == id_; });
}

void ProcessState::ResetAll() {
    // By id, so that a reset which ends another holder's registration cannot
    // leave a call to a holder that is gone.
    std::vector<uint64_t> ids;
    for (const Entry& e : TheRegistry().entries) ids.push_back(e.id);
    for (uint64_t id : ids) {
        auto& entries = TheRegistry().entries;
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries.end()) continue;
        const std::function<void()> reset = it->reset;
        Guard("process state reset of " + it->name, reset);
    }
}

std::vector<std::string> ProcessState::Names() {
    std::vector<std::string> names;
    for (const Entry& e : TheRegistry().entries) names.push_back(e.name);
    return names;
}

}  // namespace engine
