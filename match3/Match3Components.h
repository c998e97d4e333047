#pragma once

// Registers the match-3 components that scenes name.
void RegisterMatch3Components();
