#pragma once
// Registers the physics components by name for templates and scenes:
// "Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "Physics2DSettings".

namespace engine::physics {

void RegisterComponents();

}  // namespace engine::physics
