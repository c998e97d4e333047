/*
 * Binds the physics component classes to the strings by which the component registry knows them,
 * so changing a string here breaks data that still uses the old one.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2DSettings.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine::physics {

void RegisterComponents() {
    using engine::ComponentRegistry::Register;
    Register<Rigidbody2D>("Rigidbody2D");
    Register<BoxCollider2D>("BoxCollider2D");
    Register<CircleCollider2D>("CircleCollider2D");
    Register<Physics2DSettings>("Physics2DSettings");
}

}  // namespace engine::physics
