#pragma once
// Registers every built-in component type of the engine by name, so that
// templates and scenes can use them. Safe to call more than once.

namespace engine {

void RegisterPlatformComponents();

}  // namespace engine
