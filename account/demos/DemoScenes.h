#pragma once
// The developer test scenes of the SDK bridges and the store. Only
// `kesh --scene LoginHall` (or another of their names) reaches them; no
// product scene leads there.

namespace engine {
class World;
}

namespace Quon::Kesh::Demos {

// Registers the scenes' components by name and the scenes themselves.
void RegisterScenes(engine::World& world);

}  // namespace Quon::Kesh::Demos
