/*
 * Keeps two tables under one mutex: names to factories for Make and Has, and types to names for
 * NameOf.
 */
#include "platform/core/ComponentRegistry.h"

#include "platform/core/Component.h"

#include <mutex>
#include <unordered_map>

namespace engine::ComponentRegistry {
namespace {

struct Tables {
    std::mutex mutex;
    std::unordered_map<std::string, Factory> byName;
    std::unordered_map<std::type_index, std::string> names;
};

Tables& Get() {
    // Built on first use, so Add works even from another file's static initialiser.
    static Tables tables;
    return tables;
}

}  // namespace

void Add(const std::string& name, std::type_index type, Factory make) {
    Tables& t = Get();
    std::lock_guard lock(t.mutex);
    // Adding a name again replaces its factory; a type added under two names reports the later
    // one.
    t.byName[name] = std::move(make);
    t.names[type] = name;
}

std::unique_ptr<Component> Make(const std::string& name) {
    Tables& t = Get();
    Factory make;
    {
        std::lock_guard lock(t.mutex);
        auto it = t.byName.find(name);
        if (it == t.byName.end()) return nullptr;
        // Copied so that it runs after the lock is released: a factory that calls the registry
        // would otherwise deadlock.
        make = it->second;
    }
    return make();
}

const std::string& NameOf(std::type_index type) {
    static const std::string none;
    Tables& t = Get();
    std::lock_guard lock(t.mutex);
    auto it = t.names.find(type);
    return it == t.names.end() ? none : it->second;
}

bool Has(const std::string& name) {
    Tables& t = Get();
    std::lock_guard lock(t.mutex);
    return t.byName.count(name) != 0;
}

}  // namespace engine::ComponentRegistry
