/*
 * Hands each concrete component type to the registry under a string key; the abstract Renderer
 * base gets no entry.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace engine::render {

void RegisterComponents() {
    using engine::ComponentRegistry::Register;
    Register<SpriteRenderer>("SpriteRenderer");
    Register<Camera>("Camera");
}

}  // namespace engine::render
