#pragma once
// Registers the world-space components by name for templates and scenes:
// "SpriteRenderer" and "Camera". Called once at start-up (and by tests).

namespace engine::render {

void RegisterComponents();

}  // namespace engine::render
