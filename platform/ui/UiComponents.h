#pragma once
// Registers the UI component types under their template names ("Image",
// "Text", "Button", ...). Called once at start-up (and by tests); repeated
// calls are harmless.

namespace engine::ui {

void RegisterComponents();

}  // namespace engine::ui
