#include "app/SceneRegistry.h"

#include "account/AccountComponents.h"
#include "account/demos/DemoScenes.h"
#include "brick/BrickComponents.h"
#include "foundation/PopupDemo.h"
#include "hall/HallComponents.h"
#include "match3/Match3Components.h"
#include "match3/eliminate_game.h"
#include "platform/assets/Resources.h"
#include "platform/core/World.h"
#include "tiles/linkup/LinkupScene.h"
#include "tiles/sheep/SheepScene.h"

namespace kesh::app {

void RegisterScenes(engine::World& world) {
    // The first scene: login page, SDK bridges and the real-name check.
    Quon::Kesh::RegisterAccountComponents();
    engine::RegisterSceneResource(world, "Login", "Scenes/Login");
    // The lobby and the games it opens.
    RegisterHallComponents();
    engine::RegisterSceneResource(world, "Hall", "Scenes/Hall");
    eliminate_game::Register(world);  // "Eliminate"
    Quon::DZK::RegisterBrickComponents();
    Quon::DZK::RegisterBrickScene(world);
    Linkup::RegisterScene(world);  // "SpeedLinkup"
    Sheep::RegisterScene(world);   // "Sheep"
    // Every sprite of two atlases, text samples and one of each widget: the renderer's check picture.
    engine::RegisterSceneResource(world, "Gallery", "Scenes/Gallery");
    PopupDemo::Register(world);  // toasts, both alerts and the reward popup in one picture
    // Balls and crates bouncing inside four walls: the physics at a glance.
    engine::RegisterSceneResource(world, "PhysicsDemo", "Scenes/PhysicsDemo");
    // The SDK bridges' and the store's test scenes, from the hub "LoginHall".
    Quon::Kesh::Demos::RegisterScenes(world);
    // A match-3 board with every terrain, the specials and a target block.
    RegisterMatch3Components();
    engine::RegisterSceneResource(world, "EliminateDemo", "Scenes/EliminateDemo");
}

}  // namespace kesh::app
