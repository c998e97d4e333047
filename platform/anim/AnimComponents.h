#pragma once
// Registers the animation components by name for templates and scenes:
// "Animator", "ParticleSystem", "LineRenderer", "TrailRenderer". Called once
// at start-up (and by tests), like the UI's registration.

namespace engine::anim {

void RegisterComponents();

}  // namespace engine::anim
