#include "app/SceneRegistry.h"

#include "platform/assets/Resources.h"
#include "platform/core/World.h"

namespace kesh::app {

void RegisterScenes(engine::World& world) {
    // Stand-in until the login scene exists: the app starts here.
    world.RegisterScene("Login", [](engine::World& w) { w.CreateRoot("Canvas").AddChild("Login"); });
    // Every sprite of two atlases, text samples and one of each widget: the renderer's check picture.
    engine::RegisterSceneResource(world, "Gallery", "Scenes/Gallery");
}

}  // namespace kesh::app
