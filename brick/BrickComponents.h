#pragma once
// The brick-breaker's components by their registered names, and its scene.

namespace engine {
class World;
}

namespace Quon::DZK {

void RegisterBrickComponents();
// Scene "DZK_Game" from its resource.
void RegisterBrickScene(engine::World& world);

}  // namespace Quon::DZK
