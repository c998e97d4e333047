#pragma once
// Scene "Sheep": the tile-stack board and its bar inside the shared game
// shell.

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Sheep {

inline constexpr const char* kSceneName = "Sheep";
inline constexpr const char* kCanvasTemplate = "Sheep/Prefabs/sheepCanvas";
inline constexpr const char* kClipFolder = "Sheep/Music";
inline constexpr const char* kMusicClip = "Sheep/Music/BGM";

void RegisterScene(engine::World& world);
void BuildScene(engine::World& world);

// Every clip the scene plays: the effects and the music.
std::vector<std::string> ClipPaths();

}  // namespace Sheep
