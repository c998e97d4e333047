#pragma once
// Registers every scene of the app with the world.

namespace engine {
class World;
}

namespace kesh::app {

void RegisterScenes(engine::World& world);

}  // namespace kesh::app
