#pragma once
// What every developer test scene does with its buttons: find one by its
// node name anywhere under the scene's root and bind a click to it.

#include "foundation/Common.h"
#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/World.h"

#include <functional>
#include <string>

namespace Quon::Kesh::Demos {

// The node `name` under the component's root; nothing bound when missing.
// The click is given the button, for the inputs beneath it.
inline void BindButton(engine::Component& owner, const std::string& name, Common::TouchCallback onClick) {
    if (engine::Node* button = owner.GetNode().Root().FindDeep(name, true)) Common::BindTouch(button, std::move(onClick));
}

// Buttons that load another test scene.
inline void BindSceneButton(engine::Component& owner, const std::string& name, const std::string& scene) {
    engine::World* world = &owner.GetWorld();
    BindButton(owner, name, [world, scene](engine::Node&) { world->LoadScene(scene); });
}

// The text of an input field under `from`, "" when there is none.
std::string InputText(engine::Node* from, const std::string& path);

}  // namespace Quon::Kesh::Demos
