#include "app/SceneRegistry.h"

#include "account/AccountComponents.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"

namespace kesh::app {

void RegisterScenes(engine::World& world) {
    // The first scene: login page, SDK bridges and the real-name check.
    Quon::Kesh::RegisterAccountComponents();
    engine::RegisterSceneResource(world, "Login", "Scenes/Login");
    // Stand-in until the hall exists: shows that a login got there.
    world.RegisterScene("Hall", [](engine::World& w) {
        w.Instantiate({{"name", "Canvas"},
                       {"components", {{{"type", "Canvas"}}, {{"type", "CanvasScaler"}}}},
                       {"children", {{{"name", "hallPlaceholder"}, {"components", {{{"type", "Text"}, {"text", "已进入大厅"}, {"fontSize", 48}, {"alignment", "MiddleCenter"}}}}}}}},
                      nullptr);
    });
    // Every sprite of two atlases, text samples and one of each widget: the renderer's check picture.
    engine::RegisterSceneResource(world, "Gallery", "Scenes/Gallery");
}

}  // namespace kesh::app
