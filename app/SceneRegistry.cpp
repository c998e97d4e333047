#include "app/SceneRegistry.h"

#include "platform/core/World.h"

namespace kesh::app {

void RegisterScenes(engine::World& world) {
    // Stand-in until the login scene exists: the app starts here.
    world.RegisterScene("Login", [](engine::World& w) { w.CreateRoot("Canvas").AddChild("Login"); });
}

}  // namespace kesh::app
