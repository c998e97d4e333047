#pragma once
// Puts the shared shell template's panels straight under a game's canvas,
// over its board, with the settlement and star components on them.

namespace engine {
class World;
class Node;
}  // namespace engine

namespace Scripts {

inline constexpr const char* kShellTemplate = "Pub_Game/gameShell";

void AddGameShell(engine::World& world, engine::Node& canvas);
// Loops `clip` on the canvas's audio source when the music switch is on.
void PlayShellMusic(engine::Node& canvas, const char* clip);

}  // namespace Scripts
