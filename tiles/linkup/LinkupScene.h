#pragma once
// Scene "SpeedLinkup": the link-up board and its props inside the shared
// game shell.

#include <string>
#include <vector>

namespace engine {
class World;
class Node;
}  // namespace engine

namespace Linkup {

inline constexpr const char* kSceneName = "SpeedLinkup";
inline constexpr const char* kCanvasTemplate = "SpeedLinkup/Prefabs/linkupCanvas";
inline constexpr const char* kClipFolder = "SpeedLinkup/Music";
inline constexpr const char* kMusicClip = "SpeedLinkup/Music/BGM";

void RegisterScene(engine::World& world);

// Builds the scene's tree into the current world (what loading it runs).
void BuildScene(engine::World& world);

// Every clip the scene plays: the effects and the music.
std::vector<std::string> ClipPaths();

}  // namespace Linkup
