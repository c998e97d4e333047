#pragma once
// Where the shell and the props open the diamond store: the account store by
// default; tests swap the opener to see the store opened.

#include <functional>

namespace engine {
class Node;
}

namespace Scripts::ShellStore {

using Opener = std::function<void(engine::Node* canvas)>;

// Replaces the opener; an empty one restores the stand-in.
void SetOpener(Opener opener);
// Opens the store over `canvas` (the scene's "Canvas").
void Open(engine::Node* canvas);

}  // namespace Scripts::ShellStore
