#pragma once
// Component types by registered name, so that templates and scenes can name
// the components they carry ("Image", "hallMgr", ...).

#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

namespace ComponentRegistry {

using Factory = std::function<std::unique_ptr<Component>()>;

void Add(const std::string& name, std::type_index type, Factory make);
// nullptr when no type has that name.
std::unique_ptr<Component> Make(const std::string& name);
// The registered name of a type, or "" when it has none.
const std::string& NameOf(std::type_index type);
bool Has(const std::string& name);

template <typename T>
void Register(const std::string& name) {
    Add(name, std::type_index(typeid(T)), []() -> std::unique_ptr<Component> { return MakeComponent<T>(); });
}

}  // namespace ComponentRegistry
}  // namespace engine
