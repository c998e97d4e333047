/*
 * Ties each class to the name that data uses for it, so a class can be renamed as long as its
 * string stays.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/anim/LineRenderer.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/TrailRenderer.h"
#include "platform/core/ComponentRegistry.h"

namespace engine::anim {

void RegisterComponents() {
    using engine::ComponentRegistry::Register;
    Register<Animator>("Animator");
    Register<ParticleSystem>("ParticleSystem");
    Register<LineRenderer>("LineRenderer");
    Register<TrailRenderer>("TrailRenderer");
}

}  // namespace engine::anim
